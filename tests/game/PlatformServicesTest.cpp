// The small phone services: the review prompt's answers, toasts, and addresses.

#include "engine/DebugLog.h"
#include "engine/app/BetweenFrames.h"
#include "platform/AddressOpener.h"
#include "platform/StoreReview.h"
#include "platform/Toasts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::DialogStoreReview;
using platform::ReviewAnswer;

namespace {

// The queue of posted calls and the log ring are shared by all tests in the process. The queue is
// also emptied afterwards, because a call left in it could refer to local variables of a finished
// test.
struct PlatformServicesTest : ::testing::Test {
    void SetUp() override {
        engine::BetweenFrames::Clear();
        engine::DebugLog::ClearRing();
    }
    void TearDown() override { engine::BetweenFrames::Clear(); }
};

TEST_F(PlatformServicesTest, EveryReviewRequestIsAnsweredOnceAndOnlyBetweenFrames) {
    DialogStoreReview dialog;
    std::vector<std::pair<int, ReviewAnswer>> answers;
    dialog.RequestReview([&](ReviewAnswer a) { answers.emplace_back(1, a); });
    EXPECT_TRUE(dialog.IsShowing());
    // Asked again while up: the first request is told "postpone", the second waits for the player.
    dialog.RequestReview([&](ReviewAnswer a) { answers.emplace_back(2, a); });
    // Closes the dialog at once but only posts the answers, which is why `answers` is still empty
    // below until RunPosted is called.
    dialog.Answer(ReviewAnswer::RATE);
    EXPECT_FALSE(dialog.IsShowing());
    // A second press on the way out answers nothing.
    dialog.Answer(ReviewAnswer::REFUSE);
    EXPECT_TRUE(answers.empty());
    engine::BetweenFrames::RunPosted();
    // The order matters as well: the replaced first request is answered before the second. The
    // late REFUSE appears nowhere.
    EXPECT_EQ(answers, (std::vector<std::pair<int, ReviewAnswer>>{{1, ReviewAnswer::POSTPONE},
                                                                  {2, ReviewAnswer::RATE}}));
    // A further run delivers nothing, so posted answers leave the queue once they have been
    // called.
    engine::BetweenFrames::RunPosted();
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(PlatformServicesTest, TheReviewAnswersKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(ReviewAnswer::REFUSE), 0);
    EXPECT_EQ(static_cast<int>(ReviewAnswer::POSTPONE), 1);
    EXPECT_EQ(static_cast<int>(ReviewAnswer::FEEDBACK), 2);
    EXPECT_EQ(static_cast<int>(ReviewAnswer::RATE), 3);
}

TEST_F(PlatformServicesTest, ToastsAreLoggedAndShownOneAfterTheOtherForTheirTime) {
    platform::Toasts toasts;
    toasts.Show("first");
    toasts.Show("second");
    // Both messages are logged when they are handed in, even though the second one is still
    // waiting for its turn.
    EXPECT_TRUE(engine::DebugLog::Contains("toast: first"));
    EXPECT_TRUE(engine::DebugLog::Contains("toast: second"));
    ASSERT_NE(toasts.Showing(), nullptr);
    EXPECT_EQ(*toasts.Showing(), "first");
    // Stops 0.1 seconds short, so the first message stays up. The next 0.2 seconds carry the total
    // past the limit and bring on the second.
    toasts.Update(platform::Toasts::SHOW_SECONDS - 0.1f);
    EXPECT_EQ(*toasts.Showing(), "first");
    toasts.Update(0.2f);
    EXPECT_EQ(*toasts.Showing(), "second");
    // The same message while it is on show is not shown twice; later it is.
    toasts.Show("second");
    toasts.Update(platform::Toasts::SHOW_SECONDS);
    EXPECT_EQ(toasts.Showing(), nullptr);
    toasts.Show("second");
    // Three entries for four calls: the repeat made while "second" was on show was dropped
    // entirely, and the one made after it had gone counts as a new message.
    EXPECT_EQ(toasts.History(), (std::deque<std::string>{"first", "second", "second"}));
}

TEST_F(PlatformServicesTest, ABurstOfToastsKeepsTheOneOnShowAndTheNewest) {
    platform::Toasts toasts;
    for (int i = 0; i < 20; ++i) {
        toasts.Show(std::to_string(i));
    }
    std::vector<std::string> shown;
    while (const std::string* text = toasts.Showing()) {
        // The text is copied before Update, which may discard the string that `text` points to.
        shown.push_back(*text);
        toasts.Update(platform::Toasts::SHOW_SECONDS);
    }
    // Message 0 was already up and keeps its place, while the waiting line holds only the four
    // newest, 16 to 19. Messages 1 to 15 are never shown, yet the history below still has all 20.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "16", "17", "18", "19"}));
    EXPECT_EQ(toasts.History().size(), 20u);
}

TEST_F(PlatformServicesTest, AddressPartsAreEscapedAsFormData) {
    // A space becomes a plus, so a real plus has to be written as %2B to stay distinct. Other
    // reserved characters become % and two upper-case hex digits per byte, so the two-byte UTF-8
    // letter turns into %C3%A9. Letters, digits and - _ . ~ pass through.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Issue with Orbit Garden", "Issue+with+Orbit+Garden"},
        {"a+b&c=d?e#f/g:h", "a%2Bb%26c%3Dd%3Fe%23f%2Fg%3Ah"},
        {"Safe-_.~09azAZ", "Safe-_.~09azAZ"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(platform::EscapeForAddress(text), escaped) << text;
    }
}

TEST_F(PlatformServicesTest, TheLoggingOpenerIsTheDefaultAndOpensNothing) {
    // Passing null selects the default opener. The cast below is on a reference and throws if some
    // other kind is current, which fails the test.
    platform::AddressOpener::Use(nullptr);
    auto& opener = dynamic_cast<platform::LoggedAddressOpener&>(platform::AddressOpener::Current());
    // The opener may hold addresses from earlier use, so the test counts from the present size and
    // not from zero.
    const size_t before = opener.opened.size();
    EXPECT_TRUE(opener.Open("mailto:someone@example.org"));
    EXPECT_EQ(opener.opened.size(), before + 1);
    EXPECT_TRUE(engine::DebugLog::Contains("open address: mailto:someone@example.org"));
}

} // namespace
