// The saved-games client on a real cloud folder: one file per saved game written whole, every
// request answered once, in order, between frames, and bad files answered as errors.

#include "platform/SavedGamesClient.h"
#include "engine/app/BetweenFrames.h"
#include "platform/GameServices.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::Bytes;
using platform::SavedGameHandle;
using platform::SavedGamesClient;

// Also the name of the file in the cloud folder, with no extension added.
const std::string NAME = "lanternmoonworksorbitgarden";

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Binary mode keeps the bytes exactly as stored. A missing file reads as an empty string, so tests
// that care check for existence separately.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// client looks at it.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets its own temporary folder, and clients answer through the shared BetweenFrames
// queue. The helpers make one request, run the queue and return the answer, so tests can treat
// requests as plain calls; tests about timing and order use the client directly.
class SavedGamesClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orbit-cloud-XXXXXX").string();
        // mkdtemp writes the final name over the XXXXXX in place, so it needs a writable string,
        // and that string then holds the path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        // The cloud folder sits one level down, so a name that climbed out of it would land in
        // mDir, where a test can see it.
        mFolder = std::make_shared<platform::CloudFolder>(mDir / "cloud");
        // The queue is shared by the whole process; an answer left by another test must not run in
        // this one.
        engine::BetweenFrames::Clear();
    }
    void TearDown() override {
        // Callbacks still waiting may refer to locals of a finished test, so they are dropped, not
        // run.
        engine::BetweenFrames::Clear();
        // With an error code a failed clean-up does not throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(mDir, ignored);
    }

    /// A signed-in client on the folder.
    std::unique_ptr<SavedGamesClient> Client() {
        // Every call makes another client on the same folder, which is how a test gets a second
        // device. Sign-in comes first because Open throws without it.
        auto client = std::make_unique<SavedGamesClient>(mFolder);
        client->SetSignedIn(true);
        return client;
    }

    /// Opens the saved game and hands back its handle, the answers delivered as between frames.
    SavedGameHandle Open(SavedGamesClient& client, const std::string& name = NAME) {
        SavedGameHandle opened;
        // Starting from "unanswered" makes a request that never answers fail the check, where an
        // empty string would pass for success.
        std::string error = "unanswered";
        client.Open(name, [&](SavedGameHandle game, const std::string& e) {
            opened = std::move(game);
            error = e;
        });
        // The callback refers to locals of this function, so the answer has to be delivered before
        // it returns.
        engine::BetweenFrames::RunPosted();
        EXPECT_EQ(error, "") << name;
        return opened;
    }

    /// Reads the saved game: its bytes as text, or "error: " + the error.
    std::string Read(SavedGamesClient& client, const SavedGameHandle& game) {
        std::string result = "unanswered";
        client.Read(game, [&](SavedGameHandle, const Bytes& data, const std::string& error) {
            result = error.empty() ? std::string(data.begin(), data.end()) : "error: " + error;
        });
        engine::BetweenFrames::RunPosted();
        return result;
    }

    // Writes the text and returns the error: empty on success, "unanswered" if no answer came.
    std::string Write(SavedGamesClient& client, const SavedGameHandle& game,
                      const std::string& text) {
        std::string result = "unanswered";
        client.Write(game, BytesOf(text),
                     [&](SavedGameHandle, const std::string& error) { result = error; });
        engine::BetweenFrames::RunPosted();
        return result;
    }

    // Root of the test's files; the cloud folder and anything that escapes it lie below.
    fs::path mDir;
    std::shared_ptr<platform::CloudFolder> mFolder;
};

TEST_F(SavedGamesClientTest, AWriteIsTheWholeFileWithNothingLeftBesideItAndReadsBack) {
    auto client = Client();
    const SavedGameHandle game = Open(*client);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Name(), NAME);
    EXPECT_TRUE(game->IsOpen());
    // Never written: empty, and nothing on disk yet.
    EXPECT_EQ(Read(*client, game), "");
    // Opening and reading create no file; the first write does.
    EXPECT_FALSE(fs::exists(mFolder->FileOf(NAME)));

    const std::string text = "level:System.Int32_12;score:System.Int32_3400;";
    EXPECT_EQ(Write(*client, game, text), "");
    EXPECT_EQ(ReadFile(mFolder->FileOf(NAME)), text);
    // Shorter than the first text, so a write that did not replace the whole file would leave the
    // old score at the end.
    EXPECT_EQ(Write(*client, game, "level:System.Int32_13;"), "");
    EXPECT_EQ(Read(*client, game), "level:System.Int32_13;");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(mDir / "cloud")) {
        files.push_back(entry.path().filename().string());
    }
    // Exactly one file: a temporary file left by either write would appear in this list.
    EXPECT_EQ(files, std::vector<std::string>{NAME});
    struct stat info {};
    ASSERT_EQ(::stat(mFolder->FileOf(NAME).c_str(), &info), 0);
    // Read and write for the owner only, no access for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    bool deleted = false;
    client->Delete(game,
                   [&](SavedGameHandle, const std::string& error) { deleted = error.empty(); });
    engine::BetweenFrames::RunPosted();
    EXPECT_TRUE(deleted);
    // Deleting closes the handle as well, so the read below is an error and not the empty content
    // of a game never written.
    EXPECT_FALSE(game->IsOpen());
    EXPECT_FALSE(fs::exists(mFolder->FileOf(NAME)));
    EXPECT_EQ(Read(*client, game), "error: the saved game " + NAME + " is not open");
}

TEST_F(SavedGamesClientTest, EveryRequestIsAnsweredOnceInOrderAndNeverInTheFrameThatAsked) {
    auto client = Client();
    const SavedGameHandle game = Open(*client);
    std::vector<std::string> answers;
    // Four requests are made without running the queue in between, so their answers can only come
    // together afterwards.
    client->Write(game, BytesOf("a:System.Int32_1;"),
                  [&](SavedGameHandle, const std::string& e) { answers.push_back("write " + e); });
    client->Read(game, [&](SavedGameHandle, const Bytes& data, const std::string& e) {
        answers.push_back("read " + std::string(data.begin(), data.end()) + e);
    });
    client->Open(NAME, [&](SavedGameHandle g, const std::string& e) {
        answers.push_back(std::string("open ") + (g ? "handle" : "none") + e);
    });
    // A null handle is answered with an error in its turn like any other request; it neither
    // throws nor jumps ahead of the three before it.
    client->Delete(
        nullptr, [&](SavedGameHandle, const std::string& e) { answers.push_back("delete " + e); });
    // No callback may run inside the call that made the request.
    EXPECT_TRUE(answers.empty());
    engine::BetweenFrames::RunPosted();
    // The read was asked for before the write had answered, yet it returns the written bytes:
    // requests are carried out in order.
    EXPECT_EQ(answers, (std::vector<std::string>{"write ", "read a:System.Int32_1;", "open handle",
                                                 "delete no saved game to delete"}));
    // A second run of the queue delivers nothing more, so no request is answered twice.
    engine::BetweenFrames::RunPosted();
    EXPECT_EQ(answers.size(), 4u);
}

TEST_F(SavedGamesClientTest, BadCloudFilesAreErrorAnswersNeverContent) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    // The make function puts the bad file where the saved game belongs, and error is the exact
    // answer expected from reading it.
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::string error;
    };
    // \xC3 opens a two-byte character whose second byte is missing. The size case is 1,048,577
    // bytes, one over the limit.
    const std::vector<Case> cases = {
        {"random bytes", [&](const fs::path& p) { WriteFile(p, noise); },
         "the saved game is not valid text"},
        {"a cut-off character", [](const fs::path& p) { WriteFile(p, "level:System.String_\xC3"); },
         "the saved game is not valid text"},
        {"over 1 MB", [](const fs::path& p) { WriteFile(p, std::string((1 << 20) + 1, 'a')); },
         "the saved game is larger than 1 MB"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); },
         "the saved game is not a file"},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty folder, so no file from the case before is in the way.
        fs::remove_all(mDir / "cloud");
        fs::create_directories(mDir / "cloud");
        c.make(mFolder->FileOf(NAME));
        auto client = Client();
        // Opening succeeds even for a bad file, as the Open helper checks; the fault is reported
        // by the read.
        EXPECT_EQ(Read(*client, Open(*client)), "error: " + c.error) << c.name;
    }
    // Exactly at the limit is still a saved game.
    fs::remove_all(mDir / "cloud");
    fs::create_directories(mDir / "cloud");
    // 1,048,576 bytes, so the limit itself is included.
    WriteFile(mFolder->FileOf(NAME), std::string(1 << 20, 'a'));
    auto client = Client();
    EXPECT_EQ(Read(*client, Open(*client)).size(), size_t{1} << 20);
}

TEST_F(SavedGamesClientTest, FaultSwitchesNamesAndSignInDecideWhatIsRefused) {
    auto client = Client();
    const SavedGameHandle game = Open(*client);
    ASSERT_EQ(Write(*client, game, "a:System.Int32_1;"), "");

    client->faults.readFails = true;
    EXPECT_EQ(Read(*client, game), "error: the cloud refused the read");
    // Puts all switches back, so each request below meets one fault at a time.
    client->faults = {};
    client->faults.writeFails = true;
    EXPECT_EQ(Write(*client, game, "a:System.Int32_2;"), "the cloud refused the write");
    // A refused write leaves the earlier content whole.
    EXPECT_EQ(ReadFile(mFolder->FileOf(NAME)), "a:System.Int32_1;");
    client->faults = {};
    client->faults.openFails = true;
    std::string error;
    // Called directly, because the helper expects every open to succeed.
    client->Open(NAME, [&](SavedGameHandle g, const std::string& e) {
        EXPECT_EQ(g, nullptr);
        error = e;
    });
    engine::BetweenFrames::RunPosted();
    EXPECT_EQ(error, "the cloud is unreachable");
    client->faults = {};

    // A name is a file name in the folder and nothing else.
    for (const std::string& bad :
         std::vector<std::string>{"", "../escape", "a/b", ".hidden", std::string(101, 'x')}) {
        // Refused are an empty name, path separators, a leading dot and a length of 101. Each is
        // an error answer with a null handle, not an exception.
        client->Open(bad, [&](SavedGameHandle g, const std::string& e) {
            EXPECT_EQ(g, nullptr) << bad;
            EXPECT_EQ(e, "not a saved game name: " + bad);
        });
        engine::BetweenFrames::RunPosted();
    }
    // Where "../escape" would have ended up from inside the cloud folder.
    EXPECT_FALSE(fs::exists(mDir / "escape"));

    client->SetSignedIn(false);
    // Being signed out is the one refusal here that is thrown at the call instead of answered
    // later, so the null callback is not reached.
    EXPECT_THROW(client->Open(NAME, nullptr), platform::SavedGamesError);
}

TEST_F(SavedGamesClientTest, TwoDevicesOnOneFolderReadTheLatestWriteAndWhenReadyAnswersCome) {
    auto first = Client();
    auto second = Client();
    // Answers now come in whichever later frame the work is done, so a single RunPosted is not
    // enough for this client.
    second->answers = SavedGamesClient::Answers::WHEN_READY;
    const SavedGameHandle one = Open(*first);
    ASSERT_EQ(Write(*first, one, "level:System.Int32_3;"), "");

    // Frames of a millisecond each until the answer comes; the disk may take many.
    const auto framesUntil = [](const std::function<bool()>& done) {
        // Gives up after 20,000 frames, at least 20 seconds, so a lost answer fails the check that
        // follows and does not hang the test.
        for (int frame = 0; frame < 20000 && !done(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine::BetweenFrames::RunPosted();
        }
    };
    SavedGameHandle two;
    second->Open(NAME, [&](SavedGameHandle g, const std::string&) { two = g; });
    framesUntil([&] { return two != nullptr; });
    ASSERT_TRUE(two);
    std::string written = "unanswered";
    second->Write(two, BytesOf("level:System.Int32_9;"),
                  [&](SavedGameHandle, const std::string& e) { written = e; });
    framesUntil([&] { return written != "unanswered"; });
    EXPECT_EQ(written, "");
    // The first device's handle, opened earlier, reads the most recent version.
    EXPECT_EQ(Read(*first, one), "level:System.Int32_9;");
}

TEST(SavedGamesTextTest, Utf8IsCheckedToTheLetter) {
    // The valid line holds characters of two, three and four bytes. The last three are a
    // continuation byte with no start, a three-byte character cut after two, and a byte that UTF-8
    // never uses.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"plain;", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x8D", true},
        {"\xC0\xAF", false},         // overlong "/"
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\x80", false},
        {"\xE2\x82", false},
        {"\xFF", false},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(platform::IsValidUtf8(Bytes(text.begin(), text.end())), valid) << text;
    }
}

TEST(GameServicesTest, SignInAnswersOnceAFewFramesLaterAsTheModeSays) {
    // WRITE_FAILS still signs in; only the sign-in result is under test here.
    const std::vector<std::pair<platform::ServicesMode, bool>> cases = {
        {platform::ServicesMode::SIGNED_IN, true},
        {platform::ServicesMode::SIGNED_OUT, false},
        {platform::ServicesMode::WRITE_FAILS, true},
    };
    for (const auto& [mode, succeeds] : cases) {
        // Each mode starts with an empty queue, so steps left from the mode before cannot be
        // counted.
        engine::BetweenFrames::Clear();
        platform::GameServices services(std::make_shared<platform::MemoryCloud>(), mode);
        int succeeded = 0;
        int failed = 0;
        services.LoginSucceeded().AddListener([&] { ++succeeded; });
        services.LoginFailed().AddListener([&] { ++failed; });
        services.Initialize();
        // Counting from 1 runs one frame fewer than SIGN_IN_FRAMES, the last moment at which no
        // answer may have come.
        for (int frame = 1; frame < platform::GameServices::SIGN_IN_FRAMES; ++frame) {
            engine::BetweenFrames::RunPosted();
        }
        EXPECT_EQ(succeeded + failed, 0);
        // The first of these frames reaches SIGN_IN_FRAMES; the others would reveal a second
        // answer.
        for (int frame = 0; frame < 5; ++frame) {
            engine::BetweenFrames::RunPosted();
        }
        EXPECT_EQ(succeeded, succeeds ? 1 : 0);
        EXPECT_EQ(failed, succeeds ? 0 : 1);
        EXPECT_EQ(services.IsSignedIn(), succeeds);
    }
    // MAX_SERVICES_MODE is the end mark, not a mode. Every real mode must survive the trip to its
    // name and back, so a new one is covered without changing this loop.
    for (int mode = 0; mode < static_cast<int>(platform::ServicesMode::MAX_SERVICES_MODE); ++mode) {
        const auto m = static_cast<platform::ServicesMode>(mode);
        EXPECT_EQ(platform::ParseServicesMode(platform::ServicesModeName(m)), m);
    }
    EXPECT_FALSE(platform::ParseServicesMode("online").has_value());
}

} // namespace
