// The game as a player who cannot see the screen meets it: Orca, Debian's screen reader, runs for
// real on the test's own X server with openbox, in the desktop session the test runs in (CTest
// starts one of its own), speaking through speech-dispatcher and espeak-ng into ALSA's null
// device. What it says is read from its debug log, written to a terminal of the test's own: a
// terminal is the one file Orca's log reaches line by line, as it is written.
#include "XSession.h"

#include <X11/keysym.h>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <pty.h>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The major version of the Orca installed, 0 if it says none.
int OrcaVersion() {
    static const int version = [] {
        std::string said;
        if (FILE* out = popen("orca --version 2>/dev/null", "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, out)) said += buffer;
            pclose(out);
        }
        std::smatch number;
        return std::regex_search(said, number, std::regex("Orca version (\\d+)"))
                   ? std::stoi(number[1])
                   : 0;
    }();
    return version;
}

// A home of the reader's own: its settings, speech-dispatcher's and ALSA's, none of the user's.
class TPrivateHome {
public:
    TPrivateHome() {
        std::string pattern = (fs::temp_directory_path() / "kladus-reader-XXXXXX").string();
        Root = mkdtemp(pattern.data());
        fs::create_directories(Root / "config" / "speech-dispatcher");
        fs::create_directories(Root / "runtime");
        fs::permissions(Root / "runtime", fs::perms::owner_all);
        // Speech is made and played, into a device that keeps it.
        std::ofstream(Root / ".asoundrc") << "pcm.!default { type null }\n";
        std::ofstream(Root / "config" / "speech-dispatcher" / "speechd.conf")
            << "AudioOutputMethod \"alsa\"\n"
               "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
               "DefaultModule espeak-ng\n";
    }
    ~TPrivateHome() {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }

    std::vector<std::string> Environment() const {
        return {"HOME=" + Root.string(), "XDG_CONFIG_HOME=" + (Root / "config").string(),
                "XDG_DATA_HOME=" + (Root / "data").string(),
                "XDG_CACHE_HOME=" + (Root / "cache").string(),
                "XDG_RUNTIME_DIR=" + (Root / "runtime").string()};
    }
    fs::path Path() const { return Root; }

private:
    fs::path Root;
};

// Orca, with what it says as it says it.
class TScreenReader {
public:
    TScreenReader(const std::string& DisplayName, const TPrivateHome& Home) {
        const std::vector<std::string> environment = Home.Environment();
        const std::string prefs = (Home.Path() / "orca").string();
        Child = forkpty(&Terminal, nullptr, nullptr, nullptr);
        if (Child == 0) {
            setenv("DISPLAY", DisplayName.c_str(), 1);
            for (const std::string& setting : environment) putenv(strdup(setting.c_str()));
            // No braille display here, and Orca would look for one every few seconds.
            execlp("orca", "orca", "--user-prefs", prefs.c_str(), "--disable", "braille",
                   "--debug-file=/dev/tty", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (Child > 0) Reader = std::thread([this] { ReadLog(); });
    }

    ~TScreenReader() {
        if (Child > 0) {
            kill(Child, SIGKILL);
            waitpid(Child, nullptr, 0);
        }
        if (Terminal >= 0) close(Terminal);
        if (Reader.joinable()) Reader.join();
    }

    // Waits until Orca says something that What matches, after what it was last found saying.
    bool Says(const std::string& What, std::chrono::milliseconds Bound) {
        const std::regex pattern(What);
        std::unique_lock<std::mutex> lock(Guard);
        bool found = false;
        Changed.wait_for(lock, Bound, [&] {
            for (std::size_t line = Heard; line < Spoken.size() && !found; ++line) {
                if (std::regex_search(Spoken[line], pattern)) {
                    Heard = line + 1;
                    found = true;
                }
            }
            return found || Ended;
        });
        return found;
    }

    // Waits until Orca logs a line, spoken or not, that What matches, after the last one found.
    bool Logs(const std::string& What, std::chrono::milliseconds Bound) {
        const std::regex pattern(What);
        std::unique_lock<std::mutex> lock(Guard);
        bool found = false;
        Changed.wait_for(lock, Bound, [&] {
            for (std::size_t line = Logged; line < Lines.size() && !found; ++line) {
                if (std::regex_search(Lines[line], pattern)) {
                    Logged = line + 1;
                    found = true;
                }
            }
            return found || Ended;
        });
        return found;
    }

    // As Says, the utterance it was last found saying included: Orca 43 says a notification's
    // details apart from its title, Orca 48 after it in the same utterance.
    bool SaysWithOrAfter(const std::string& What, std::chrono::milliseconds Bound) {
        {
            std::lock_guard<std::mutex> lock(Guard);
            if (Heard > 0) --Heard;
        }
        return Says(What, Bound);
    }

    // How often Orca has said something that What matches.
    int TimesSaid(const std::string& What) {
        const std::regex pattern(What);
        std::lock_guard<std::mutex> lock(Guard);
        return static_cast<int>(std::count_if(Spoken.begin(), Spoken.end(), [&](const auto& Line) {
            return std::regex_search(Line, pattern);
        }));
    }

    // All it said, a line each, and the last of its other lines, for a failure's message.
    std::string Said() {
        std::lock_guard<std::mutex> lock(Guard);
        std::string all = "Orca said:\n";
        for (const std::string& line : Spoken) all += "  " + line + "\n";
        all += "the last of its log:\n";
        for (const std::string& line : LastLines) all += "  " + line + "\n";
        return all;
    }

    // Orca ends on SIGTERM only when its next event comes: Nudge makes one.
    int Stop(const std::function<void()>& Nudge) {
        kill(Child, SIGTERM);
        int status = 0;
        pid_t ended = 0;
        Eventually(
            [&] {
                Nudge();
                return (ended = waitpid(Child, &status, WNOHANG)) != 0;
            },
            10s, 1000ms);
        if (ended != Child) return -1;
        Child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    // Keeps the terminal drained, or Orca would stop at a full one; keeps what it spoke.
    void ReadLog() {
        static const std::string speech = " - SPEECH OUTPUT: '";
        std::string pending;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(Terminal, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<std::size_t>(got));
            std::size_t end = 0;
            while ((end = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back(); // the terminal's
                const std::size_t said = line.find(speech);
                std::lock_guard<std::mutex> lock(Guard);
                Lines.push_back(line);
                Changed.notify_all();
                if (said == std::string::npos) {
                    LastLines.push_back(line);
                    if (LastLines.size() > 20) LastLines.pop_front();
                    continue;
                }
                // The text, without the quote that closes it and the voice that follows (Orca 48
                // writes the voice as a dictionary, quotes and all).
                const std::string text = line.substr(said + speech.size());
                const std::size_t voice = text.find("' {'");
                std::string spoken =
                    text.substr(0, voice != std::string::npos ? voice : text.rfind('\''));
                // Orca 48 says a notification's role apart from what it tells; Orca 43 with it.
                if (!Spoken.empty() && Spoken.back() == "notification")
                    Spoken.back() += " " + spoken;
                else
                    Spoken.push_back(std::move(spoken));
                Changed.notify_all();
            }
        }
        std::lock_guard<std::mutex> lock(Guard);
        Ended = true;
        Changed.notify_all();
    }

    pid_t Child = -1;
    int Terminal = -1;
    std::thread Reader;
    std::mutex Guard;
    std::condition_variable Changed;
    std::vector<std::string> Spoken; // the text of each "SPEECH OUTPUT" line
    std::size_t Heard = 0;
    std::vector<std::string> Lines; // every line of its log
    std::size_t Logged = 0;
    std::deque<std::string> LastLines; // of the others
    bool Ended = false;                // the terminal closed: Orca has ended
};

class SpokenGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = std::make_unique<TXServer>();
        Home = std::make_unique<TPrivateHome>();
        Manager = std::make_unique<TProgram>("openbox", Server->Name(), Home->Environment());
        ASSERT_TRUE(Eventually([] { return WindowManagerRunning(Server->Connection()); }, 10s))
            << "openbox did not start";
    }
    static void TearDownTestSuite() {
        Manager.reset();
        Home.reset();
        Server.reset();
    }

    // The reader first, as on a desktop where it starts with the session; then the game.
    void SetUp() override {
        ASSERT_NE(Manager, nullptr);
        Reader = std::make_unique<TScreenReader>(Server->Name(), *Home);
        ASSERT_TRUE(Reader->Says("^Screen reader on", 30s)) << "Orca did not start\n"
                                                            << Reader->Said();
        Game = std::make_unique<TProgram>(KLADUS_PROGRAM_PATH, Server->Name());
        ASSERT_TRUE(Eventually([&] { return (Window = FindWindow(X(), GameCaption)) != 0; }, 20s));
        // Openbox gives the new window the focus, and Orca says where it is.
        ASSERT_TRUE(Reader->Says("^Kladus frame", 20s)) << Reader->Said();
    }
    // The reader is stopped while the game still has the focus: its keys are what wake it.
    void TearDown() override {
        if (Reader && Game) {
            EXPECT_EQ(Reader->Stop([&] { PressKey(X(), XK_Shift_L); }), 0) << Reader->Said();
        }
        Reader.reset();
        if (!Window) return;
        RequestClose(X(), Window);
        EXPECT_EQ(Game->WaitForExit(10s), 0);
    }

    static Display* X() { return Server->Connection(); }

    // Keys as a player presses them, with time for the reader to follow.
    static void Press(unsigned long Key) {
        PressKey(X(), Key);
        std::this_thread::sleep_for(250ms);
    }

    static std::unique_ptr<TXServer> Server;
    static std::unique_ptr<TPrivateHome> Home;
    static std::unique_ptr<TProgram> Manager;
    std::unique_ptr<TScreenReader> Reader;
    std::unique_ptr<TProgram> Game;
    XWindow Window = 0;
};

std::unique_ptr<TXServer> SpokenGameTest::Server;
std::unique_ptr<TPrivateHome> SpokenGameTest::Home;
std::unique_ptr<TProgram> SpokenGameTest::Manager;

TEST_F(SpokenGameTest, TellsTheWholeStateOnFocusAndOnRequest) {
    // The bounds are only for a reader that never answers: each step waits on what Orca logs, as
    // a loaded machine may take seconds over each (Qt holds each key until the reader has seen
    // it, and a slow answer can hold it longer, or lose it). Orca 48 names a frame alone when it
    // gets the focus; Orca 43 reads its description too.
    if (OrcaVersion() < 48) {
        EXPECT_TRUE(Reader->Says(
            "^Falling-block puzzle\\. Score: 0\\. Lines: 0\\. Level: 1\\. Next: \\w", 30s))
            << Reader->Said();
    }
    // A drop, and Orca hears the score it made; the key again only if it was lost on its way.
    // Orca 43 logs the label as "[label | Score: 5]"; Orca 48 as "[label: 'Score: 0']", its name
    // as it last read it, and the new one among the event's details after it.
    bool landed = false;
    for (int drop = 0; drop < 3 && !landed; ++drop) {
        Press(XK_space);
        landed = Reader->Logs("accessible-name for \\[label.*Score: [1-9]", 20s);
    }
    ASSERT_TRUE(landed) << Reader->Said();
    // Where-am-I, on the desktop layout's keypad: the state as it is now.
    const std::string scored = "^Kladus frame Falling-block puzzle\\. Score: [1-9][0-9]*\\. "
                               "Lines: 0\\. Level: 1\\. Next: \\w";
    bool told = false;
    for (int ask = 0; ask < 3 && !told; ++ask) {
        Press(XK_KP_Enter);
        told = Reader->Says(scored, 20s);
    }
    EXPECT_TRUE(told) << Reader->Said();
}

TEST_F(SpokenGameTest, SpeaksTheEndOfTheGameItsHintAndTheNewGameUnasked) {
    // Dropped where they enter, the figures stack up to the top within a few dozen drops.
    const int endsBefore = Reader->TimesSaid("^notification GAME OVER");
    for (int drop = 0; drop < 60 && Reader->TimesSaid("^notification GAME OVER") == endsBefore;
         ++drop)
        Press(XK_space);
    ASSERT_TRUE(Reader->Says("^notification GAME OVER\\b", 10s)) << Reader->Said();
    EXPECT_TRUE(Reader->SaysWithOrAfter("Press enter or click mouse for new game", 5s))
        << Reader->Said();

    // Enter again only if the first was lost on its way through the reader (see above).
    bool started = false;
    for (int ask = 0; ask < 3 && !started; ++ask) {
        Press(XK_Return);
        started = Reader->Says("^notification New game\\b", 5s);
    }
    EXPECT_TRUE(started) << Reader->Said();
    EXPECT_EQ(Reader->TimesSaid("^notification GAME OVER"), endsBefore + 1)
        << "the end of a game told more than once\n"
        << Reader->Said();
}

} // namespace
