// Stones on the board layer, the last-move marker, board geometry.

#include "engine/Director.h"
#include "match/PlayUI.h"

using namespace engine;

namespace {
// The distance between neighbouring lines, shared by both conversions below so that stones and
// touches agree.
constexpr float kCell = 48;
}

// Row 0 is the top line. The centre, row 7 and column 7, gives 24 + 336 = 360 and 725 - 336 = 389.
// A cell off the board gives (0, 0), which no real cell has.
Vec2 PlayUI::getPointByXY(int row, int col) const {
    if (row < 0 || row > 14 || col < 0 || col > 14) return {0, 0};
    return {24 + kCell * static_cast<float>(col), 725 - kCell * static_cast<float>(row)};
}

// A touch 100 right of and 100 below the top left corner gives column 2, row 2. There is no upper
// limit, so 730 to the right gives column 15; callers must check the range. On false, x and y are
// left as they were.
bool PlayUI::getRelativeBoardPos(const Vec2& touch, int& x, int& y) const {
    const Vec2 topLeft = m_boardPos + Vec2(-360, 377.5f);
    const Vec2 d = touch - topLeft;
    if (d.y > 0) return false;  // above the panel
    // Truncation toward zero: a touch just left of the panel is column 0.
    x = static_cast<int>(d.x / kCell);
    y = static_cast<int>(std::abs(d.y) / kCell);
    return true;
}

// The cell is written first because commonDrawPiece reads its colour from there, and the move is
// on the stack before checkGameOver runs. The caller must pass an empty cell, as occupancy is not
// tested.
void PlayUI::drawPieces(int x, int y) {
    if (x < 0 || x > 14 || y < 0 || y > 14) return;
    const unsigned char code = getPlayer() != 0 ? kBlackCell : kWhiteCell;
    m_iPositionPiece[x][y] = code;
    commonDrawPiece(x, y);
    getRegretStack().push_back({x, y, code});
    checkGameOver(x, y);
}

void PlayUI::commonDrawPiece(int x, int y) {
    const unsigned char code = m_iPositionPiece[x][y];
    // Skipping empty cells and cells that already have a sprite lets whole-board loops call this
    // freely.
    if (code == kEmptyCell || m_pBoardLayer->getChildByTag(stoneTag(x, y))) return;
    auto stone = Sprite::create(code == kBlackCell ? "playui/black.png" : "playui/white.png");
    // The arguments swap because getPointByXY wants the row first.
    const Vec2 at = getPointByXY(y, x);
    stone->setPosition(at);
    m_pBoardLayer->addChild(stone, 1, stoneTag(x, y));
    setSelSprt(at);
}

// Each stone drawn drags the marker along, so the caller has to run setLastSelSprite afterwards.
void PlayUI::resumeChessPiece() {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) commonDrawPiece(x, y);
    }
}

void PlayUI::removePieces(int x, int y) {
    if (x < 0 || x > 14 || y < 0 || y > 14) return;
    m_pBoardLayer->removeChildByTag(stoneTag(x, y));
    m_iPositionPiece[x][y] = kEmptyCell;
}

// The top move is popped whatever x and y are, so they must be that move's cell. The sprite is not
// touched here; undo removes it separately.
void PlayUI::setPieceNoneAndePopStack(int x, int y) {
    if (x >= 0 && x <= 14 && y >= 0 && y <= 14) m_iPositionPiece[x][y] = kEmptyCell;
    if (!getRegretStack().empty()) getRegretStack().pop_back();
    setLastSelSprite();
    if (getRegretStack().empty()) m_pSelSprite->setVisible(false);
}

void PlayUI::clearRegretStack() { getRegretStack().clear(); }

void PlayUI::clearPiece() {
    clearRegretStack();
    m_pPreview->setVisible(false);
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) removePieces(x, y);
    }
    // Emptying the numbers also lets readChessDataFromFile draw them afresh, since it does so only
    // when there are none.
    clearNumber();
}

void PlayUI::setLastSelSprite() {
    if (getRegretStack().empty()) return;
    const STC_REGRET& last = getRegretStack().back();
    setSelSprt(getPointByXY(last.row, last.col));
}

void PlayUI::setSelSprt(const Vec2& point) {
    m_pSelSprite->setPosition(point);
    m_pSelSprite->setVisible(true);
}

void PlayUI::hideDragPieces() {
    m_pConfirm->setVisible(false);
    m_pHalo->setVisible(false);
    m_pPreview->setVisible(false);
}
