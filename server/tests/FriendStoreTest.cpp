// The store's friendships: applications and their answers with the list
// limits on both sides, remarks per owner, ending, and search.
#include <gtest/gtest.h>

#include "StoreKinds.h"
#include "store/Store.h"

namespace server::test {
namespace {

constexpr int32_t kGame = 3;

class FriendStore : public StoreFixture {
  protected:
    ApplyResult apply(uint32_t from, uint32_t to, size_t maxFriends = 60, size_t maxPending = 50) {
        return store->apply(from, to, kGame, maxFriends, maxPending).result;
    }
    AnswerResult answer(uint32_t user, uint32_t applicant, bool accept, size_t maxFriends = 60) {
        return store->answer(user, applicant, accept, kGame, maxFriends).result;
    }
};
FIVARA_EVERY_STORE(FriendStore);

TEST_P(FriendStore, AnApplicationAnsweredYesMakesAPairForBothSides) {
    const uint32_t a = guest("a"), b = guest("b");
    EXPECT_EQ(apply(a, a), ApplyResult::Self);
    EXPECT_EQ(apply(a, 999999), ApplyResult::Unknown);
    auto applied = store->apply(a, b, kGame, 60, 50);
    ASSERT_EQ(applied.result, ApplyResult::Applied);
    EXPECT_EQ(applied.applicant->userId, a);
    EXPECT_EQ(apply(a, b), ApplyResult::AlreadyApplied);
    ASSERT_EQ(store->applications(b, kGame).size(), 1u);
    EXPECT_EQ(answer(a, b, true), AnswerResult::NoApplication);  // b never asked a

    EXPECT_EQ(answer(b, a, true), AnswerResult::Paired);
    EXPECT_TRUE(store->areFriends(a, b));
    EXPECT_TRUE(store->areFriends(b, a));
    EXPECT_TRUE(store->applications(b, kGame).empty());
    EXPECT_EQ(apply(b, a), ApplyResult::AlreadyFriends);

    // Remarks are each owner's own.
    EXPECT_TRUE(store->setRemark(a, b, "老王"));
    EXPECT_EQ(store->friends(a, kGame).at(0).remark, "老王");
    EXPECT_EQ(store->friends(b, kGame).at(0).remark, "");
    const uint32_t c = guest("c");
    EXPECT_FALSE(store->setRemark(a, c, "nobody"));

    EXPECT_TRUE(store->unfriend(b, a));
    EXPECT_FALSE(store->areFriends(a, b));
    EXPECT_TRUE(store->friends(a, kGame).empty());
    EXPECT_FALSE(store->unfriend(a, b));
}

TEST_P(FriendStore, NeitherSideGoesPastTheLimitAndARefusalEndsTheApplication) {
    const uint32_t a = guest("a"), b = guest("b"), c = guest("c"), d = guest("d");
    // With room for one friend each: c asks a and d; d says yes first.
    ASSERT_EQ(apply(c, a, 1), ApplyResult::Applied);
    ASSERT_EQ(apply(c, d, 1), ApplyResult::Applied);
    EXPECT_EQ(answer(d, c, true, 1), AnswerResult::Paired);
    // c is full now: a's yes fails, and the application waits on.
    EXPECT_EQ(answer(a, c, true, 1), AnswerResult::ListFull);
    EXPECT_EQ(store->applications(a, kGame).size(), 1u);
    EXPECT_FALSE(store->areFriends(a, c));
    // A full list asks nobody; the answerer's own full list fails too.
    EXPECT_EQ(apply(c, b, 1), ApplyResult::OwnListFull);
    ASSERT_EQ(apply(b, d, 1), ApplyResult::Applied);
    EXPECT_EQ(answer(d, b, true, 1), AnswerResult::ListFull);
    EXPECT_EQ(answer(d, b, false, 1), AnswerResult::Refused);
    EXPECT_TRUE(store->applications(d, kGame).empty());

    // Applications waiting for one person are bounded.
    const uint32_t e = guest("e");
    EXPECT_EQ(apply(a, e, 60, 2), ApplyResult::Applied);
    EXPECT_EQ(apply(b, e, 60, 2), ApplyResult::Applied);
    EXPECT_EQ(apply(d, e, 60, 2), ApplyResult::TooManyPending);
}

TEST_P(FriendStore, SearchFindsAnIdOrAWholeNicknameAndNothingElse) {
    const uint32_t a = guest("a");
    guest("b");
    ASSERT_EQ(store->changeNickname(a, "Zhang San"), NicknameResult::Changed);
    for (const char* key : {"zhang san", "ZHANG SAN"}) {
        auto found = store->search(key, kGame, 20);
        ASSERT_EQ(found.size(), 1u) << key;
        EXPECT_EQ(found[0].userId, a);
    }
    EXPECT_EQ(store->search(std::to_string(a), kGame, 20).at(0).nickname, "Zhang San");
    for (const char* key : {"", "Zhang", "%", "_%", "' OR '1'='1", "99999999999999", "\xff"})
        EXPECT_TRUE(store->search(key, kGame, 20).empty()) << key;
    // Only ASCII letters are compared without case, in every store: a
    // nickname differing in another letter's case is another nickname.
    const uint32_t c = guest("c"), d = guest("d");
    EXPECT_EQ(store->changeNickname(c, "ZHANG san"), NicknameResult::Taken);
    ASSERT_EQ(store->changeNickname(c, "Ärger"), NicknameResult::Changed);
    EXPECT_EQ(store->changeNickname(d, "ärger"), NicknameResult::Changed);
    EXPECT_EQ(store->changeNickname(d, "äRGER"), NicknameResult::Changed);  // its own, refolded
    ASSERT_EQ(store->search("ÄRGER", kGame, 20).size(), 1u);
    EXPECT_EQ(store->search("ÄRGER", kGame, 20)[0].userId, c);
}

}  // namespace
}  // namespace server::test
