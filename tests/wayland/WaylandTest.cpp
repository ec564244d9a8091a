// The real program as a native Wayland client of a headless sway that honours pointer
// constraints, driven by a pointer device of the tests' own and by a virtual keyboard. sway will
// not run as root, so compositor and clients run as an unprivileged user in a private runtime
// directory.
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QRegularExpression>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const char* const Title = "-=[KLADUS by moltrek]=-";
const char* const AppId = "org.kladus.Kladus";
constexpr int OutputWidth = 1280, OutputHeight = 1024;

std::string Quoted(const std::string& Text) {
    return "'" + Text + "'";
}

// A private session: its runtime directory and the user everything in it runs as.
class TSession {
public:
    TSession() {
        char pattern[] = "/tmp/kladus-wayland-XXXXXX";
        Dir = mkdtemp(pattern);
        const passwd* nobody = getuid() == 0 ? getpwnam("nobody") : nullptr;
        if (nobody) {
            Owner = {nobody->pw_uid, nobody->pw_gid};
            chown(Dir.c_str(), Owner.first, Owner.second);
            // Who runs it: the unprivileged user, with a clean environment.
            Prefix = "setpriv --reuid=nobody --regid=" + std::to_string(nobody->pw_gid) +
                     " --clear-groups ";
        }
        chmod(Dir.c_str(), 0700);
        Prefix += "env -i PATH=/usr/bin:/bin HOME=" + Dir + " XDG_RUNTIME_DIR=" + Dir + " ";
    }
    ~TSession() { QDir(QString::fromStdString(Dir)).removeRecursively(); }

    // A shell command line that runs Command as the session's user, with Environment added.
    std::string As(const std::string& Command, const std::string& Environment = "") const {
        return Prefix + Environment + " " + Command;
    }
    std::string Display() const { return "WAYLAND_DISPLAY=" + Dir + "/" + Socket; }
    // A copy of Program inside the session, where its user can run it whatever folder the
    // build lies in (a build under /root is closed to others); the programs need nothing else of
    // the build tree.
    std::string Install(const std::string& Program) const {
        const std::string copy =
            Dir + "/" + QFileInfo(QString::fromStdString(Program)).fileName().toStdString();
        QFile::copy(QString::fromStdString(Program), QString::fromStdString(copy));
        if (Owner.first) chown(copy.c_str(), Owner.first, Owner.second);
        return copy;
    }
    const std::string& Path() const { return Dir; }
    void SetSocket(const std::string& Name) { Socket = Name; }

private:
    std::string Dir;
    std::pair<uid_t, gid_t> Owner{0, 0};
    std::string Prefix;
    std::string Socket;
};

// A child process with its standard input and output as pipes; ended at destruction.
class TChild {
public:
    explicit TChild(const std::string& CommandLine) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            setpgid(0, 0);
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            execl("/bin/sh", "sh", "-c", ("exec " + CommandLine).c_str(), nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        To = fdopen(in[1], "w");
        From = fdopen(out[0], "r");
    }
    ~TChild() {
        if (To) fclose(To);
        if (Pid > 0) {
            kill(-Pid, SIGTERM);
            for (int i = 0; i < 100 && Running(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (Running()) kill(-Pid, SIGKILL);
            if (!Ended) waitpid(Pid, nullptr, 0);
        }
        if (From) fclose(From);
    }
    bool Running() {
        if (Pid > 0 && !Ended && waitpid(Pid, &Status, WNOHANG) == Pid) Ended = true;
        return Pid > 0 && !Ended;
    }
    // The exit status, once the program has ended within Bound by itself; -1 if it did not.
    int ExitStatus(std::chrono::milliseconds Bound) {
        if (!Eventually([&] { return !Running(); }, Bound) || !Ended) return -1;
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }
    // The program's own process: the command line runs it in place of the shell.
    pid_t Id() const { return Pid; }
    // Sends a line and waits for its one-line answer.
    std::string Ask(const std::string& Line) {
        if (!Line.empty()) {
            std::fputs((Line + "\n").c_str(), To);
            std::fflush(To);
        }
        char answer[256] = "";
        if (!std::fgets(answer, sizeof answer, From)) return "";
        return answer;
    }

private:
    pid_t Pid = -1;
    bool Ended = false;
    int Status = 0;
    FILE* To = nullptr;
    FILE* From = nullptr;
};

std::string Output(const std::string& CommandLine) {
    FILE* pipe = popen(CommandLine.c_str(), "r");
    if (!pipe) return "";
    std::string said;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) said.append(buffer, n);
    pclose(pipe);
    return said;
}

// The window of a client in sway's tree whose Key ("app_id", "name") is Value.
QJsonObject FindNode(const QJsonObject& Node, const char* Key, const QString& Value) {
    if (Node.value(Key).toString() == Value) return Node;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : Node.value(children).toArray())
            if (QJsonObject found = FindNode(child.toObject(), Key, Value); !found.isEmpty())
                return found;
    return {};
}

QRect RectOf(const QJsonObject& Rect) {
    return {Rect.value("x").toInt(), Rect.value("y").toInt(), Rect.value("width").toInt(),
            Rect.value("height").toInt()};
}

class WaylandSession : public ::testing::Test {
protected:
    void SetUp() override {
        QFile config(QString::fromStdString(Session.Path() + "/config"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // sway applies pointer constraints only to a seat that says so.
        config.write("seat seat0 pointer_constraint enable\n"
                     "output HEADLESS-1 resolution 1280x1024\n");
        config.close();
        chmod(config.fileName().toLocal8Bit().constData(), 0644);
        Compositor = std::make_unique<TChild>(
            Session.As("sway -c " + Session.Path() + "/config 2>" + Session.Path() + "/sway.log",
                       "WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman"));
        ASSERT_TRUE(Eventually([&] {
            for (const QString& name : QDir(QString::fromStdString(Session.Path()))
                                           .entryList({"wayland-*"}, QDir::System))
                if (!name.endsWith(".lock")) {
                    Session.SetSocket(name.toStdString());
                    return true;
                }
            return false;
        })) << "sway did not start";
        Pointer = std::make_unique<TChild>(
            Session.As(Quoted(Session.Install(KLADUS_VIRTUAL_POINTER)), Session.Display()));
        ASSERT_EQ(Pointer->Ask(""), "ready\n");
        // A keyboard in the seat from the start, as on a desktop: it waits and types nothing.
        Keyboard =
            std::make_unique<TChild>(Session.As("wtype -s 3600000 -k F24", Session.Display()));
    }

    void StartGame() {
        Game = std::make_unique<TChild>(Session.As(Quoted(Session.Install(KLADUS_PROGRAM_PATH)),
                                                   Session.Display() + " QT_QPA_PLATFORM=wayland"));
        ASSERT_TRUE(Eventually([&] { return !Node(AppId).isEmpty(); }, std::chrono::seconds(20)))
            << "no window of " << AppId;
        ASSERT_TRUE(Eventually([&] { return Coloured(Shot(), QRect(0, 0, 251, 300)).isValid(); }));
    }

    // Runs swaymsg with Arguments, as the shell reads them.
    std::string Sway(const std::string& Arguments) {
        const std::string sock = Output("ls " + Session.Path() + " | grep sway-ipc");
        return Output(Session.As("swaymsg " + Arguments, "SWAYSOCK=" + Session.Path() + "/" +
                                                             sock.substr(0, sock.find('\n'))));
    }
    QJsonObject Node(const char* Id, const char* Key = "app_id") {
        const QJsonDocument tree =
            QJsonDocument::fromJson(QByteArray::fromStdString(Sway("-t get_tree")));
        return FindNode(tree.object(), Key, Id);
    }
    // The client area on the output.
    QRect Content() {
        const QJsonObject node = Node(AppId);
        const QRect outer = RectOf(node.value("rect").toObject());
        const QRect inner = RectOf(node.value("window_rect").toObject());
        return inner.translated(outer.topLeft());
    }
    // What the client area shows now.
    QImage Shot() {
        const std::string file = Session.Path() + "/shot.png";
        Output(Session.As("grim " + Quoted(file), Session.Display()));
        return QImage(QString::fromStdString(file)).copy(Content());
    }
    static QRect Coloured(const QImage& Shot, QRect Area) {
        QRect found;
        Area &= Shot.rect();
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            for (int x = Area.left(); x <= Area.right(); ++x) {
                const QRgb rgb = Shot.pixel(x, y) & 0xFFFFFF;
                if (rgb != 0 && rgb != 0xFFFFFF && rgb != 0xC0C0C0) found |= QRect(x, y, 1, 1);
            }
        return found;
    }
    int FigureLeft() { return Coloured(Shot(), QRect(0, 0, 251, 300)).left(); }

    void PointerTo(int ContentX, int ContentY) {
        const QRect content = Content();
        Pointer->Ask("to " + std::to_string(content.x() + ContentX) + " " +
                     std::to_string(content.y() + ContentY) + " " + std::to_string(OutputWidth) +
                     " " + std::to_string(OutputHeight));
    }
    void PointerBy(int Dx, int Dy) {
        Pointer->Ask("move " + std::to_string(Dx) + " " + std::to_string(Dy));
    }
    // From the middle of the field, pushes the pointer far left, then 40 pixels back: held in the
    // window it stops at x 40, which puts the figure in the first column; free, it stops left of
    // the window, and the figure stays in the middle.
    bool PointerHeldByTheLeftEdge() {
        PointerTo(188, 250);
        if (!Eventually([&] { return FigureLeft() == 6 * 25 + 1; })) return false;
        PointerBy(-3000, 0);
        PointerBy(40, 0);
        return Eventually([&] { return FigureLeft() == 1; }, std::chrono::seconds(2));
    }
    void Key(const char* Name) {
        Output(Session.As("wtype -k " + std::string(Name), Session.Display()));
    }

    TSession Session;
    std::unique_ptr<TChild> Compositor;
    std::unique_ptr<TChild> Pointer;
    std::unique_ptr<TChild> Keyboard;
    std::unique_ptr<TChild> Game;
};

TEST_F(WaylandSession, WindowKeepsItsSizeAndCaptionAndIsDrivenByPointerAndKeys) {
    StartGame();
    EXPECT_EQ(Node(AppId).value("name").toString(), Title);
    EXPECT_EQ(Content().size(), QSize(377, 502));
    PointerTo(188, 250); // field column 7 under the pointer: the figure's first column is 6
    EXPECT_TRUE(Eventually([&] { return FigureLeft() == 6 * 25 + 1; })) << FigureLeft();
    Key("Left");
    EXPECT_TRUE(Eventually([&] { return FigureLeft() == 5 * 25 + 1; })) << FigureLeft();
}

TEST_F(WaylandSession, PointerIsHeldInsideWhileActiveAndFreeWhileAnotherWindowIs) {
    StartGame();
    EXPECT_TRUE(PointerHeldByTheLeftEdge()) << "not confined while active";

    TChild other(Session.As(Quoted(Session.Install(KLADUS_OTHER_WINDOW)),
                            Session.Display() + " QT_QPA_PLATFORM=wayland"));
    ASSERT_TRUE(Eventually([&] { return Node(AppId).value("focused").toBool() == false; }))
        << "the other window took no focus";
    // Beside the game, where the pointer goes when it is free.
    Sway(Quoted("[title=\"bare window\"] move position 0 0"));
    EXPECT_FALSE(PointerHeldByTheLeftEdge()) << "still confined while another window is active";

    Sway(Quoted(std::string("[app_id=") + AppId + "] focus"));
    ASSERT_TRUE(Eventually([&] { return Node(AppId).value("focused").toBool(); }));
    EXPECT_TRUE(PointerHeldByTheLeftEdge()) << "not confined again on return";
}

TEST_F(WaylandSession, FullScreenRequestNeitherResizesNorEndsTheGame) {
    StartGame();
    Sway(Quoted(std::string("[app_id=") + AppId + "] fullscreen enable"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(Game->Running()) << "the game ended";
    EXPECT_TRUE(Eventually([&] { return Content().size() == QSize(377, 502); }));
    EXPECT_TRUE(Eventually([&] { return Node(AppId).value("fullscreen_mode").toInt() == 0; }));
}

// The processor time a process has used so far.
std::chrono::milliseconds CpuTimeOf(pid_t Process) {
    QFile stat(QString("/proc/%1/stat").arg(Process));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    // Its fields after the command's name, which is in parentheses: utime and stime are the 12th
    // and 13th of them.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const long ticks = fields.value(11).toLong() + fields.value(12).toLong();
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

// The bounding box of what is drawn over the Background colour on a screen: the rows and columns
// with a hundred pixels or more of other colours, so that a compositor's pointer sprite, drawn into
// the picture, does not count.
QRect DrawnOver(const QImage& Screen, QRgb Background) {
    std::vector<int> rows(Screen.height()), columns(Screen.width());
    for (int y = 0; y < Screen.height(); ++y)
        for (int x = 0; x < Screen.width(); ++x)
            if ((Screen.pixel(x, y) & 0xFFFFFF) != Background) ++rows[y], ++columns[x];
    auto span = [](const std::vector<int>& Counts) {
        int first = -1, last = -2;
        for (int i = 0; i < static_cast<int>(Counts.size()); ++i)
            if (Counts[i] >= 100) {
                if (first < 0) first = i;
                last = i;
            }
        return std::pair(first, last - first + 1);
    };
    const auto [top, height] = span(rows);
    const auto [left, width] = span(columns);
    return height > 0 && width > 0 ? QRect(left, top, width, height) : QRect();
}

// weston on its X11 backend, nested in the test's own Xvfb, whose screen the test reads and whose
// pointer it moves: weston takes that pointer as its own.
class TWeston {
public:
    // Shell is weston's shell module; Config the lines of its weston.ini.
    TWeston(const std::string& Shell, const std::string& Config) {
        const std::string config = Session.Path() + "/weston.ini";
        QFile file(QString::fromStdString(config));
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::fromStdString(Config));
        file.close();
        chmod(config.c_str(), 0644);
        Session.SetSocket("wayland-weston");
        Compositor = std::make_unique<TChild>(Session.As(
            "weston --backend=x11-backend.so --use-pixman --shell=" + Shell +
                " --width=" + std::to_string(Width) + " --height=" + std::to_string(Height) +
                " --socket=wayland-weston --config=" + config + " 2>" + Session.Path() +
                "/weston.log",
            "DISPLAY=" + Server.Name()));
        Started = Eventually(
            [&] {
                return QFile::exists(QString::fromStdString(Session.Path() + "/wayland-weston"));
            },
            std::chrono::seconds(10));
    }

    bool Started = false;
    static constexpr int Width = 1200, Height = 1000;

    // Traced, the game writes its Wayland requests and events to Trace().
    std::unique_ptr<TChild> StartGame(bool Traced = false) {
        return std::make_unique<TChild>(Session.As(
            Quoted(Session.Install(KLADUS_PROGRAM_PATH)) +
                (Traced ? " 2>" + Session.Path() + "/game.trace" : std::string()),
            Session.Display() + " QT_QPA_PLATFORM=wayland" + (Traced ? " WAYLAND_DEBUG=1" : "")));
    }
    QString Trace() const {
        QFile file(QString::fromStdString(Session.Path() + "/game.trace"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QImage Screen() const {
        return Grab(Server.Connection(), RootWindowOf(Server.Connection()),
                    QRect(0, 0, Width, Height));
    }
    QRect Drawn(QRgb Background) const { return DrawnOver(Screen(), Background); }
    Display* X() const { return Server.Connection(); }
    void Click(QPoint At) {
        MovePointerTo(X(), At.x(), At.y());
        // As a hand does: the compositor has told the client the pointer is there.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PressButton(X(), 1, true);
        PressButton(X(), 1, false);
    }

private:
    TSession Session;
    TXServer Server;
    std::unique_ptr<TChild> Compositor;
};

// weston's kiosk shell makes every window full screen, and the game cannot refuse: it lets the
// compositor show its frame in the middle, and idles.
TEST(WestonKiosk, ShowsTheFrameInTheMiddleAndIdles) {
    TWeston weston("kiosk-shell.so", "");
    ASSERT_TRUE(weston.Started) << "weston did not start";
    const auto game = weston.StartGame();
    const QRect middle((TWeston::Width - 377) / 2, (TWeston::Height - 502) / 2, 377, 502);
    // What is not the kiosk's black is the game's frame, and nothing else: no title bar.
    EXPECT_TRUE(Eventually([&] { return weston.Drawn(0) == middle; }, std::chrono::seconds(20)))
        << "the frame is not in the middle";
    // A request loop takes a whole core; the falling figure alone, a small part of one, even
    // under the sanitizers.
    const auto before = CpuTimeOf(game->Id());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto used = CpuTimeOf(game->Id()) - before;
    EXPECT_LT(used.count(), 300) << "a game left alone in a kiosk used " << used.count()
                                 << " ms of processor time in 3 s";
    EXPECT_TRUE(game->Running()) << "the game ended";
}

// weston's desktop shell draws no title bars: the game's window draws its own, above the frame.
class WestonDesktop : public ::testing::Test {
protected:
    static constexpr QRgb Background = 0x204060;
    static constexpr int CaptionHeight = 18;

    void SetUp() override {
        ASSERT_TRUE(Weston.Started) << "weston did not start";
        // The shell's own client draws the desktop, a moment after weston starts; the pointer
        // may cover one corner.
        ASSERT_TRUE(Eventually(
            [&] {
                const QImage screen = Weston.Screen();
                return (screen.pixel(0, 0) & 0xFFFFFF) == Background ||
                       (screen.pixel(screen.width() - 1, screen.height() - 1) & 0xFFFFFF) ==
                           Background;
            },
            std::chrono::seconds(20)))
            << "no desktop";
        Game = Weston.StartGame(true);
        ASSERT_TRUE(
            Eventually([&] { return Window().height() > CaptionHeight; }, std::chrono::seconds(20)))
            << "no window";
        // Drawn whole, the frame's field outline included.
        ASSERT_TRUE(Eventually([&] { return Window().height() >= 500; }));
        // weston takes its pointer's place from the server's only when the server's pointer
        // enters its window, and follows it by its steps from then on: the server's pointer is
        // taken out of weston's window and brought back in.
        MovePointerTo(Weston.X(), TWeston::Width + 100, TWeston::Height + 100);
        MovePointerTo(Weston.X(), TWeston::Width / 2, TWeston::Height / 2);
    }

    // The game's window on the screen: all that is not the desktop's background.
    QRect Window() const { return Weston.Drawn(Background); }
    QPoint Caption(int X, int Y) const { return Window().topLeft() + QPoint(X, Y); }
    // The frame's column under which the falling figure's leftmost cell is, read off the screen.
    int FigureColumn() const {
        const QRect frame(Window().topLeft() + QPoint(0, CaptionHeight), QSize(251, 300));
        const QImage shot = Weston.Screen().copy(frame);
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (IsCellColour(shot.pixel(x, y))) return (x - 1) / 25;
        return -1;
    }

    // Whether the falling figure comes to Column with the pointer sent to At, on the screen: sent
    // again and again, a pixel to and fro, as a hand moves, until it does.
    bool FigureFollows(QPoint At, int Column) {
        int step = 0;
        return Eventually(
            [&] {
                MovePointerTo(Weston.X(), At.x(), At.y() + (++step % 2));
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                return FigureColumn() == Column;
            },
            std::chrono::seconds(5), std::chrono::milliseconds(50));
    }

    TWeston Weston{"desktop-shell.so",
                   "[shell]\nbackground-color=0xff204060\npanel-position=none\nlocking=false\n"};
    std::unique_ptr<TChild> Game;
};

TEST_F(WestonDesktop, TitleBarIsTheGamesOwnAboveTheFrameWithMaximiseDisabled) {
    const QRect window = Window();
    EXPECT_EQ(window.size(), QSize(377, CaptionHeight + 502));
    // Active: the caption's blue behind the window's name.
    EXPECT_EQ(Weston.Screen().pixel(window.left() + 200, window.top() + 9) & 0xFFFFFF, 0x000080u);
    // A click on maximise, where a toolkit's title bar has it too, changes nothing.
    Weston.Click(Caption(345, 12));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(Game->Running()) << "the game ended";
    EXPECT_EQ(Window(), window);
}

TEST_F(WestonDesktop, CloseButtonEndsTheGameWithStatusZero) {
    Weston.Click(Caption(377 - 2 - 8, 9));
    EXPECT_EQ(Game->ExitStatus(std::chrono::seconds(5)), 0);
}

TEST_F(WestonDesktop, DraggedByItsTitleBarTheWindowMoves) {
    const QRect before = Window();
    // Pressed once weston has told the window of the pointer moving over its title bar, as a hand
    // presses after its move: weston places a new window anywhere, so the pointer may come into
    // it only here, which weston tells as an entry alone, and the title bar was seen to start no
    // move on a press after an entry alone. The pointer is moved a pixel to and fro until weston
    // tells a motion, and pressed where the drag starts.
    const qsizetype motions = Weston.Trace().count(".motion(");
    int step = 0;
    ASSERT_TRUE(Eventually([&] {
        const bool aside = ++step % 2;
        MovePointerTo(Weston.X(), before.left() + 150, before.top() + 9 + aside);
        return !aside && Weston.Trace().count(".motion(") > motions;
    })) << "weston told the window nothing of the pointer";
    PressButton(Weston.X(), 1, true);
    // The window asks weston to move it once it has heard of the press; the drag starts then.
    ASSERT_TRUE(Eventually([&] { return Weston.Trace().contains(".move("); }))
        << "the window asked weston for no move";
    for (int step = 1; step <= 10; ++step) {
        MovePointerTo(Weston.X(), before.left() + 150 + 10 * step, before.top() + 9 + 5 * step);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    PressButton(Weston.X(), 1, false);
    EXPECT_TRUE(Eventually([&] { return Window() == before.translated(100, 50); }))
        << "at " << Window().x() << ", " << Window().y() << " from " << before.x() << ", "
        << before.y();
}

TEST_F(WestonDesktop, PointerIsHeldInsideTheWholeWindowWhileActive) {
    const QRect window = Window();
    const int y = window.top() + CaptionHeight + 250;
    // weston holds the pointer only in a window the user has clicked: the title bar's disabled
    // maximise button is clicked, which changes nothing.
    Weston.Click(Caption(345, 12));
    EXPECT_TRUE(FigureFollows({window.left() + 188, y}, 6)) << FigureColumn();
    // Out to the left: held, the pointer stops at the window's edge, over the first column.
    EXPECT_TRUE(FigureFollows({0, y}, 0)) << FigureColumn();
    // weston's X11 backend moves its pointer by the steps of the server's: from here on, the
    // server's pointer at the screen's left edge stands for weston's at the window's.
    EXPECT_TRUE(FigureFollows({100, y}, 3)) << FigureColumn();
    // Up: held, the pointer stops on the title bar's top row, which the game does not hear of;
    // the figure stays, and the title bar's buttons work from there.
    MovePointerTo(Weston.X(), 150, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(FigureColumn(), 3);
    Weston.Click({377 - 2 - 8, 9});
    EXPECT_EQ(Game->ExitStatus(std::chrono::seconds(5)), 0) << "the close button out of reach";
}

// GNOME's compositor, mutter, headless: driven through its remote-desktop interface as a
// remote-desktop client drives it, and watched through the game's own protocol trace
// (WAYLAND_DEBUG), which tells the window's size and each pointer position mutter gives it.
class MutterSession : public ::testing::Test {
protected:
    void SetUp() override {
        Session.SetSocket("wayland-mutter");
        // Without the zoom in which mutter shows a new window: mutter 43 takes the area that holds
        // the pointer from the window as drawn at the moment the hold begins and keeps it after
        // the zoom ends, so a pointer the sweep brings onto the window mid-zoom (a quarter of a
        // second) is held a few pixels off it, to the right and below.
        Compositor = std::make_unique<TChild>(
            Session.As("dbus-run-session -- sh -c " +
                           Quoted("mutter --headless --wayland --no-x11 --virtual-monitor "
                                  "1280x1024 --wayland-display=wayland-mutter >/dev/null 2>" +
                                  Session.Path() + "/mutter.log & exec " KLADUS_SYSTEM_PYTHON " " +
                                  Session.Install(KLADUS_MUTTER_DRIVER)),
                       "MUTTER_DEBUG_DISABLE_ANIMATIONS=1"));
        ASSERT_EQ(Compositor->Ask(""), "ready\n") << "mutter did not start";
        Game = std::make_unique<TChild>(Session.As(
            Quoted(Session.Install(KLADUS_PROGRAM_PATH)) + " 2>" + Session.Path() + "/game.trace",
            Session.Display() + " QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1"));
        ASSERT_TRUE(Eventually([&] { return Geometry().isValid(); }, std::chrono::seconds(20)))
            << "no window";
    }

    void Do(const std::string& Line) { ASSERT_EQ(Compositor->Ask(Line), "done\n") << Line; }
    // mutter's own keys for maximising the active window: Super and Up.
    void PressMaximiseKeys() {
        for (const char* step :
             {"press 0xffeb", "press 0xff52", "release 0xff52", "release 0xffeb"})
            Do(step);
    }
    QString Trace() const {
        QFile file(QString::fromStdString(Session.Path() + "/game.trace"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The last match of Pattern in the trace.
    QRegularExpressionMatch Last(const QString& Pattern) const {
        QRegularExpressionMatch last;
        for (const QRegularExpressionMatch& match :
             QRegularExpression(Pattern).globalMatch(Trace()))
            last = match;
        return last;
    }
    // The window's size, as the game last told mutter.
    QSize Geometry() const {
        const auto told = Last(R"(set_window_geometry\(0, 0, (\d+), (\d+)\))");
        return told.hasMatch() ? QSize(told.captured(1).toInt(), told.captured(2).toInt())
                               : QSize();
    }
    // Where the pointer last was on the window, as mutter told the game.
    QPoint PointerAt() const {
        // Objects are wl_pointer@5 in libwayland 1.21's traces, wl_pointer#5 in 1.23's.
        const auto told =
            Last(R"(wl_pointer[@#]\d+\.(?:enter\(\d+, wl_surface[@#]\d+|motion\(\d+), )"
                 R"(([\d.]+), ([\d.]+)\))");
        return {int(told.captured(1).toDouble()), int(told.captured(2).toDouble())};
    }
    bool PointerInside() const {
        const auto told = Last(R"(wl_pointer[@#]\d+\.(enter|leave)\()");
        return told.captured(1) == "enter";
    }
    // Sweeps the pointer over the screen, row by row from its top-left corner, until it is on
    // the window.
    bool PointerOntoTheWindow() {
        for (int row = 0; row < 1024 / 100; ++row) {
            for (int step = 0; step < 1280 / 40 && !PointerInside(); ++step) Do("move 40 0");
            if (PointerInside()) return true;
            Do("move -2000 100");
        }
        return PointerInside();
    }

    TSession Session;
    std::unique_ptr<TChild> Compositor;
    std::unique_ptr<TChild> Game;
};

TEST_F(MutterSession, TitleBarIsTheGamesOwnAndTheWindowKeepsItsSize) {
    EXPECT_EQ(Geometry(), QSize(377, 18 + 502));
    PressMaximiseKeys();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(Game->Running()) << "the game ended";
    EXPECT_EQ(Geometry(), QSize(377, 18 + 502));
}

TEST_F(MutterSession, PointerIsHeldInsideTheWindowAndReachesItsCloseButton) {
    // Held to the window as it is, whatever mutter was asked of it before.
    PressMaximiseKeys();
    ASSERT_TRUE(PointerOntoTheWindow()) << "the pointer never came onto the window";
    // Pushed far to the right and down: held, it stops in the window's last pixel.
    Do("move 3000 3000");
    EXPECT_TRUE(Eventually([&] { return PointerAt() == QPoint(376, 519); }))
        << PointerAt().x() << ", " << PointerAt().y();
    EXPECT_TRUE(PointerInside()) << "the pointer left the window";
    // From there, up to the close button at the title bar's right end.
    Do("move -10 -510");
    EXPECT_TRUE(Eventually([&] { return PointerAt() == QPoint(366, 9); }))
        << PointerAt().x() << ", " << PointerAt().y();
    Do("button 272 1");
    Do("button 272 0");
    EXPECT_EQ(Game->ExitStatus(std::chrono::seconds(5)), 0);
}

// KDE's compositor, kwin, on its X11 backend nested in the test's Xvfb, asked for full screen and
// for the maximised state as a user's script or window rule asks, through its scripting interface;
// what the game answers is read in its protocol trace.
TEST(KWinSession, WindowKeepsItsSizeUnderFullScreenAndMaximiseRequests) {
    TSession session;
    TXServer server;
    session.SetSocket("wayland-kwin");
    // kwin_wayland carries file capabilities, which a container may refuse to grant: a copy has
    // none. It keeps the name by which kwin knows that its own Qt platform plugin is wanted.
    const std::string kwin = session.Install("/usr/bin/kwin_wayland") + " --x11-display " +
                             server.Name() +
                             " --socket wayland-kwin --width 1200 --height 1000 --no-lockscreen "
                             "--no-global-shortcuts --no-kactivities";
    TChild scripts(
        session.As("dbus-run-session -- sh -c " +
                       Quoted(kwin + " >/dev/null 2>" + session.Path() + "/kwin.log & exec " +
                              KLADUS_SYSTEM_PYTHON + " " + session.Install(KLADUS_KWIN_SCRIPTS)),
                   "DISPLAY=" + server.Name()));
    ASSERT_EQ(scripts.Ask(""), "ready\n") << "kwin did not start";
    ASSERT_TRUE(Eventually(
        [&] { return QFile::exists(QString::fromStdString(session.Path() + "/wayland-kwin")); },
        std::chrono::seconds(10)));
    const std::string trace = session.Path() + "/game.trace";
    TChild game(session.As(Quoted(session.Install(KLADUS_PROGRAM_PATH)) + " 2>" + trace,
                           session.Display() + " QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1"));
    auto shown = [&] {
        return DrawnOver(Grab(server.Connection(), RootWindowOf(server.Connection()),
                              QRect(0, 0, 1200, 1000)),
                         0)
            .size();
    };
    // The size the game last told kwin its window has, and what it said of full screen.
    auto told = [&] {
        QFile file(QString::fromStdString(trace));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    auto toldSize = [&] {
        QRegularExpressionMatch last;
        for (const QRegularExpressionMatch& match :
             QRegularExpression(R"(set_window_geometry\(0, 0, (\d+), (\d+)\))").globalMatch(told()))
            last = match;
        return QSize(last.captured(1).toInt(), last.captured(2).toInt());
    };
    // The window as kwin shows it, with the title bar its decoration draws above it (Breeze, as a
    // KDE desktop has it), once two looks agree.
    QSize framed;
    ASSERT_TRUE(Eventually(
        [&] {
            const QSize now = shown();
            const bool settled = now == framed;
            framed = now;
            return settled && toldSize() == QSize(377, 502) && now.height() > 502;
        },
        std::chrono::seconds(20)))
        << framed.width() << " x " << framed.height();
    // The game's window by its caption, active yet or not (kwin may activate it later on a loaded
    // machine); the windows are windowList() to kwin 6, clientList() to kwin 5.
    const std::string window =
        std::string("(workspace.windowList ? workspace.windowList() : workspace.clientList())"
                    ".filter(w => w.caption == \"") +
        Title + "\")[0]";
    for (const std::string& request :
         {window + ".fullScreen = true;", window + ".setMaximize(true, true);"}) {
        EXPECT_EQ(scripts.Ask(request), "done\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(game.Running()) << "the game ended after " << request;
        EXPECT_TRUE(Eventually([&] { return toldSize() == QSize(377, 502) && shown() == framed; }))
            << request << ": " << shown().width() << " x " << shown().height();
    }
    // Full screen was offered and refused, once; kwin maximises no window of one size.
    EXPECT_EQ(told().count(".unset_fullscreen()"), 1);
}

// Xwayland before version 23 has no XWAYLAND extension; the game knows it by its outputs' names.
TEST_F(WaylandSession, UnderXWaylandTheGameSaysOnceThatThePointerIsFree) {
    const std::string said = Session.Path() + "/game.err";
    // Started by sway, the game has the display of sway's own Xwayland.
    Sway(Quoted("exec env QT_QPA_PLATFORM=xcb " + Session.Install(KLADUS_PROGRAM_PATH) + " 2>" +
                said));
    ASSERT_TRUE(Eventually([&] { return Node(Title, "name").value("focused").toBool(); },
                           std::chrono::seconds(30)))
        << "no active window through XWayland";
    const QString line = "kladus: under XWayland pointer barriers do not hold (start the game as "
                         "a Wayland client); the pointer is not kept inside the window\n";
    auto stderrText = [&] {
        QFile file(QString::fromStdString(said));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(Eventually([&] { return stderrText().contains(line); }))
        << stderrText().toStdString();
    // Once, however often it is activated.
    Sway(Quoted(std::string("[title=\"") + Title + "\"] fullscreen enable"));
    Sway(Quoted(std::string("[title=\"") + Title + "\"] fullscreen disable"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(stderrText().count(line), 1) << stderrText().toStdString();
}

} // namespace
