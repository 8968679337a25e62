#pragma once
// Sound effects of the start screen and the online screens. They follow the
// online settings switch "fivara_sound" (bool, default true) only, not the
// switches of SoundManager, and play through the audio player directly.
//
// Main thread only.

inline constexpr const char* kKeyFivaraSound = "fivara_sound";

// Match results as gameOverSound takes them.
enum GameOverSoundResult : int { kGameOverLost = 0, kGameOverWon = 1, kGameOverDrawn = 2 };

inline constexpr const char* kSoundGameLost = "sound/effect/gameover.mp3";
inline constexpr const char* kSoundGameWon = "sound/effect/gamewin.mp3";
inline constexpr const char* kSoundGameDrawn = "sound/effect/gamedraw.mp3";
// The stone sound of a completed move on the local match screen.
inline constexpr const char* kSoundStone = "sound/effect/go.wav";

// "btnPress.mp3".
void btnPressSound();
// "movePieces.mp3".
void movePieceSound();
// "wuzilianzhu.mp3", five in a row.
void wuzilianzhuSound();
// The result sound for 0 (lost), 1 (won) or 2 (drawn); nothing for others.
void gameOverSound(int result);
