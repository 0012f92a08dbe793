// Every game a replay: a game played in the window is recorded as a driver
// script, which the driver replays and checks, and which the window plays
// again for watching; the command line that asks for either.

#include "app/desktop_game.h"
#include "app/launch.h"
#include "app/options.h"
#include "app/recorder.h"
#include "app/replay.h"
#include "desktop/scene_painter.h"
#include "game/headless_game.h"
#include "script/interpreter.h"
#include "script/state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

#include "tests/headless_main.h"
#include "tests/test_names.h"

#include <gtest/gtest.h>

namespace {

// ---- The seam: who is told when a handler runs ---------------------------

struct HandlerLog final : scene::HandlerObserver {
    std::vector<std::string> events;
    void clicking(scene::MenuItem& item) override { events.emplace_back("click " + item.Name()); }
    void ticking(scene::Timer& timer) override { events.emplace_back("tick " + timer.Name()); }
    void handled() override { events.emplace_back("handled"); }
};

TEST(HandlerObserver, IsToldAroundEveryHandlerThatRunsAndNothingElse)
{
    game::HeadlessGame game;
    HandlerLog log;
    game.form.setHandlerObserver(&log);
    game.form.suslik1->Click();
    game.form.power2->Click(); // disabled: no handler runs
    game.form.Timer1->fire();  // disabled
    game.form.left1->Click();
    game.clock.advance(5000); // Timer2's first tick
    game.form.setHandlerObserver(nullptr);
    game.form.right1->Click();
    EXPECT_EQ(log.events, (std::vector<std::string>{"click suslik1", "handled", "click left1", "handled",
                                                    "tick Timer2", "handled"}));
}

// ---- Running the real programs --------------------------------------------

struct Finished {
    int code;
    QString out;
    QString err;
};

QProcessEnvironment headless()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Runs a program to its end, with a private runtime folder.
Finished runProgram(const QString& program, const QStringList& arguments,
                    QProcessEnvironment env = headless())
{
    const QTemporaryDir runtime;
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(60'000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

Finished runDriver(const QString& script) { return runProgram(SUSLIK_SCRIPT_PATH, {script}); }

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A player's folder for the command line's tests: a temporary one, named
// in Cyrillic and in Chinese with a space, as a player's own folders are.
struct PlayersFolder {
    QTemporaryDir base;
    QString path = [this] {
        QString named = base.filePath(QString::fromUtf8("Игры 游戏"));
        QDir().mkpath(named);
        return named;
    }();
    QString filePath(const QString& name) const { return path + '/' + name; }
    // A message with FOLDER for this folder, and every path as the system
    // writes it (C:\Users\… on Windows).
    QString message(const QString& text) const
    {
        return QDir::toNativeSeparators(QString(text).replace("FOLDER", path));
    }
};

// ---- A game played by keys in the window, and recorded ---------------------

// The draws of a planned game: every suslik comes out of its hole at Top 400
// and Left 248, in the path of every weapon fired from where the gunner
// starts, and no shot drifts.
class PlannedDraws final : public scene::Random {
public:
    void reseed() override {}
    int below(int n) override
    {
        switch (n) {
        case 400: return 400 - 32; // Top
        case 480: return 248;      // Left
        case 33: return 16;        // drift 0
        default: return 0;
        }
    }
};

class RecordedGame : public testing::Test {
protected:
    QTemporaryDir folder;
    const QString path = folder.filePath("game.script");
    QFile file{path};
    PlannedDraws draws;
    app::Recorder recorder{file, draws};
    app::DesktopGame suslik{0, &recorder};
    game::TForm1& form = suslik.form();
    desktop::FormWindow& window = suslik.window();

    void SetUp() override
    {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        recorder.record(form);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        play();
        file.close();
        // Kept for a replay on another platform (the Windows build's test of
        // recordings made under Wine, replayed on Linux).
        if (const QString keep = qEnvironmentVariable("SUSLIK_KEEP_RECORDING"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(path, keep);
        }
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&window, key, modifiers);
    }

    // Delivers the timer's ticks as its Qt timer would when their moments
    // come, sooner, until it stops; the recorder sees them as it sees those.
    static void tickWhileEnabled(scene::Timer& timer, int most)
    {
        for (int i = 0; i < most && timer.Enabled(); ++i)
            timer.fire();
        ASSERT_FALSE(timer.Enabled()) << timer.Name() << " still running after " << most << " ticks";
    }

    // Selects a weapon by its key, fires it, and lets the shot fly out.
    void shoot(Qt::Key weapon)
    {
        press(weapon);
        press(Qt::Key_S);
        ASSERT_TRUE(form.Timer1->Enabled());
        tickWhileEnabled(*form.Timer1, 100);
    }

    void play()
    {
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_S, Qt::AltModifier);
        ASSERT_EQ(form.SuslikCount(), 3);
        // Power 3: a lobbed shot lands 48 pixels above the gunner, among
        // the susliks.
        press(Qt::Key_F);
        press(Qt::Key_F);
        // The Electrogun's one bolt, and then its shot goes out of the
        // plasmagun; then every other weapon.
        shoot(Qt::Key_6);
        ASSERT_EQ(form.Label11->Caption(), "0");
        press(Qt::Key_6);
        press(Qt::Key_S);
        EXPECT_EQ(form.Weapon(), game::Plasmagun);
        tickWhileEnabled(*form.Timer1, 100);
        for (const Qt::Key weapon : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5}) {
            const int kills = form.KillCount();
            shoot(weapon);
            ASSERT_GT(form.KillCount(), kills) << "weapon " << char(weapon);
        }

        // One shot on the real clock: Qt's timer delivers its ticks.
        press(Qt::Key_1);
        press(Qt::Key_S);
        QElapsedTimer flying;
        flying.start();
        while (form.Timer1->Enabled() && flying.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(form.Timer1->Enabled());

        // The slingshot to a hundred kills, which earn the nuclear bomb.
        for (int shot = 0; shot < 100 && form.KillCount() < 100; ++shot)
            shoot(Qt::Key_1);
        ASSERT_GE(form.KillCount(), 100);
        ASSERT_TRUE(form.Nuclearbomb1->Enabled());
        press(Qt::Key_7);
        const int kills = form.KillCount();
        tickWhileEnabled(*form.Timer1, 2);
        EXPECT_EQ(form.KillCount(), kills + 3) << "the strike clears the field";

        // The susliks walk down the field until one reaches the bottom, and
        // the finale plays to its end.
        tickWhileEnabled(*form.Timer2, 1000);
        ASSERT_TRUE(form.Timer3->Enabled()) << "game over";
        tickWhileEnabled(*form.Timer3, 1000);
        press(Qt::Key_X, Qt::AltModifier);
        ASSERT_TRUE(suslik.hasEnded());
    }
};

TEST_F(RecordedGame, ReplaysInTheDriverWithEveryExpectHolding)
{
    const QByteArray script = readAll(path);
    for (const char* line : {"\npress suslik1\n", "\npress power1\n", "\npress rocketlauncher1\n",
                             "\npress Nuclearbomb1\n", "\nfire Timer1\n", "\nfire Timer2\n",
                             "\nfire Timer3\n", "\nrandom 368 248\n", "\nrandom 16\n", "\n# at "})
        EXPECT_TRUE(script.contains(line)) << line;
    // The final state goes before exit1, which ends the driver's run; the
    // last trophy is the strike's.
    const QByteArray last = "trophies[" + QByteArray::number(form.KillCount() - 1) + "].";
    EXPECT_TRUE(script.endsWith("\nexpect " + last + "Left=248 " + last + "Top=400 " + last +
                                "Visible=false " + last + "Picture=ash-heap\npress exit1\n"))
        << script.right(300).toStdString();

    const Finished replay = runDriver(path);
    EXPECT_EQ(replay.code, 0) << replay.err.toStdString();
    EXPECT_EQ(replay.err, "");
}

TEST_F(RecordedGame, ADifferentEndFailsTheReplayAtItsExpect)
{
    // The expects are checks: a recording whose final kill count or whose
    // colour at the end of the finale (bright red) differs from the game's
    // fails at that line.
    const QByteArray script = readAll(path);
    const QByteArray kills = "killCount=" + QByteArray::number(form.KillCount()) + ' ';
    const QByteArray colour = "Form1.Color=#ff0000 ";
    ASSERT_TRUE(script.contains(kills));
    ASSERT_TRUE(script.contains(colour));
    for (const auto& [from, to] : {std::pair{kills, QByteArray("killCount=1 ")},
                                   std::pair{colour, QByteArray("Form1.Color=#00ff00 ")}}) {
        QByteArray changed = script;
        changed.replace(from, to);
        writeAll(path, changed);
        const Finished replay = runDriver(path);
        EXPECT_EQ(replay.code, 1) << from.toStdString();
        EXPECT_TRUE(replay.err.contains(": expected " + QString::fromLatin1(to.trimmed()) + ", got "))
            << replay.err.toStdString();
    }
}

TEST_F(RecordedGame, ReplayedInTheWindowEndsInTheSameState)
{
    app::WindowReplay replay;
    std::istringstream in(readAll(path).toStdString());
    std::ostringstream out, err;
    EXPECT_EQ(replay.run(in, out, err), 0) << err.str();
    EXPECT_EQ(script::stateExpectations(replay.game().form()), script::stateExpectations(form));
    EXPECT_TRUE(replay.game().hasEnded()) << "it ends at the recorded exit1";
}

// A game left by closing its window, not by exit1, ends with its state too.
TEST(ClosedRecording, EndsWithTheStateAndReplays)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("closed.script");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    PlannedDraws draws;
    app::Recorder recorder(file, draws);
    app::DesktopGame suslik(0, &recorder);
    recorder.record(suslik.form());
    suslik.window().show();
    suslik.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&suslik.window()));
    QTest::keyClick(&suslik.window(), Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(&suslik.window(), Qt::Key_L);
    suslik.window().close();
    recorder.finish(); // as the game does once its event loop ends
    file.close();

    const QByteArray script = readAll(path);
    EXPECT_TRUE(script.contains("\nrandom 368 248\npress suslik1\n"));
    EXPECT_TRUE(script.endsWith("\nexpect holes[0].Left=248 holes[0].Top=400 holes[0].Visible=true\n"))
        << script.right(200).toStdString();
    EXPECT_FALSE(script.contains("exit1\n"));
    const Finished replay = runDriver(path);
    EXPECT_EQ(replay.code, 0) << replay.err.toStdString();
}

// ---- A recording cut off -----------------------------------------------------

TEST(CutRecording, AGameKilledMidwayReplaysUpToItsLastLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("cut.script");
    const QTemporaryDir runtime;
    QProcessEnvironment env = headless();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess suslik;
    suslik.setProcessEnvironment(env);
    suslik.start(SUSLIK_GAME_PATH, {"--record", path});
    ASSERT_TRUE(suslik.waitForStarted());
    // Timer2's first tick comes five seconds after the start.
    QElapsedTimer waiting;
    waiting.start();
    while (!readAll(path).contains("\nfire Timer2\n") && waiting.elapsed() < 30'000)
        QTest::qWait(20);
    suslik.kill();
    suslik.waitForFinished();

    const QByteArray script = readAll(path);
    ASSERT_TRUE(script.contains("\nfire Timer2\n")) << script.toStdString();
    EXPECT_TRUE(script.endsWith('\n')) << "every line written whole";
    EXPECT_FALSE(script.contains("expect")) << "the game never ended";
    const Finished replay = runDriver(path);
    EXPECT_EQ(replay.code, 0) << replay.err.toStdString();
}

// ---- A recording that cannot be written whole ----------------------------

// A disk that fills up midway through a game: the file may grow to `limit`
// bytes and no further (RLIMIT_FSIZE: a write past it fails with EFBIG).
#ifdef Q_OS_LINUX
class FullDisk {
public:
    explicit FullDisk(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cut = saved_;
        cut.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &cut);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(FullRecording, TheFirstFailedWriteIsToldOnceAndTheFileEndsOnItsLastWholeLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("full.script");
    QFile file(path);
    PlannedDraws draws;
    app::Recorder recorder(file, draws);
    app::DesktopGame suslik(0, &recorder);
    QStringList told;
    recorder.onWriteFailure([&](const QString& reason) { told << reason; });
    ASSERT_EQ(app::openRecording(file, false), std::nullopt);
    {
        const FullDisk disk(1000);
        recorder.record(suslik.form());
        // Each new suslik is a line of draws and one of its command: far
        // more than the disk holds.
        for (int i = 0; i < 100; ++i)
            suslik.form().suslik1->Click();
        recorder.finish();
    }
    EXPECT_TRUE(recorder.failed());
    EXPECT_EQ(told.join('|').toStdString(), "File too large");
    const QByteArray script = readAll(path);
    EXPECT_GT(script.size(), 200);
    EXPECT_LE(script.size(), 1000);
    EXPECT_TRUE(script.endsWith("\npress suslik1\n")) << script.right(100).toStdString();
    const Finished replay = runDriver(path);
    EXPECT_EQ(replay.code, 0) << replay.err.toStdString();
}
#endif

// The game's own run: the exit status says whether the recording is whole.
struct RecordingEnd {
    const char* behaviour;
    const char* file; // FOLDER: a temporary folder
    int code;
};

class RecordingExit : public testing::TestWithParam<RecordingEnd> {};

TEST_P(RecordingExit, SaysWhetherTheRecordingIsWhole)
{
    const RecordingEnd& c = GetParam();
    if (!QFile::exists("/dev/full") && QString(c.file) == "/dev/full")
        GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir folder;
    const QString path = QString(c.file).replace("FOLDER", folder.path());
    // The window is closed as the player would, once the game is under way.
    QTimer::singleShot(300, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
    });
    EXPECT_EQ(app::launch({.record = path, .overwrite = true}), c.code) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingExit,
    testing::Values(RecordingEnd{"a whole recording", "FOLDER/game.script", 0},
                    RecordingEnd{"a full disk", "/dev/full", app::incompleteRecordingCode}),
    [](const testing::TestParamInfo<RecordingEnd>& info) { return testName(info.param.behaviour); });

// The real game, headless, once its window is up: what it says and how it
// ends. Still playing after two seconds, it is ended (code -1).
struct WindowUp {
    const char* behaviour;
    QStringList arguments; // FOLDER: a temporary folder with kept.script and bad.script
    int code;
    // The whole of standard error; REASON: why the last argument cannot be
    // written, as Qt words it; DRIVER: what the driver's interpreter says of
    // the script in the last argument.
    const char* err;
    // What the recording starts with afterwards, if anything.
    const char* kept = "# a game kept from before\n";
};

class GameWindowUp : public testing::TestWithParam<WindowUp> {};

TEST_P(GameWindowUp, SaysWhatWentWrongAndEndsAsItShould)
{
    const WindowUp& c = GetParam();
    if (c.arguments.contains("/dev/full") && !QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const PlayersFolder folder;
    writeAll(folder.filePath("kept.script"), "# a game kept from before\npress suslik1\n");
    writeAll(folder.filePath("bad.script"), "press suslik1\nreload\n");
    QStringList arguments = c.arguments;
    arguments.replaceInStrings("FOLDER", folder.path);
    const QString last = arguments.back();
    QString reason = [&] {
        QFile file(last);
        return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? QString() : file.errorString();
    }();
    if (reason.endsWith('.'))
        reason.chop(1);

    const QTemporaryDir runtime;
    QProcessEnvironment env = headless();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(SUSLIK_GAME_PATH, arguments);
    ASSERT_TRUE(game.waitForStarted());
    int code = -1;
    if (game.waitForFinished(2000))
        code = game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -2;
    else {
        game.kill();
        game.waitForFinished();
    }
    // (Less what Qt's offscreen platform says of itself.)
    const QString err = QString::fromUtf8(game.readAllStandardError())
                            .remove("This plugin does not support propagateSizeHints()\n");
    QString expected = folder.message(c.err).replace("REASON", reason);
    if (expected == "DRIVER") {
        script::StringSink out, driverErr;
        script::Hooks hooks;
        hooks.textWidth = desktop::CaptionWidth();
        script::runScript(readAll(last).toStdString(), out, driverErr, hooks);
        expected = QString::fromStdString(driverErr.text());
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(err.toStdString(), expected.toStdString());
    EXPECT_TRUE(readAll(folder.filePath("kept.script")).startsWith(c.kept));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameWindowUp,
    testing::Values(
        WindowUp{"a recording whose folder is missing",
                 {"--record", "FOLDER/missing/game.script"},
                 2,
                 "suslik: cannot write FOLDER/missing/game.script: REASON.\n"},
        WindowUp{"a recording to a full disk is told at once and the game plays on",
                 {"--overwrite", "--record", "/dev/full"},
                 -1,
                 "suslik: cannot write /dev/full: No space left on device. The recording ends at its last "
                 "whole line.\n"},
        WindowUp{"overwrite replaces an existing recording",
                 {"--overwrite", "--record", "FOLDER/kept.script"},
                 -1,
                 "",
                 "# suslik "},
        WindowUp{
            "a lone file that fails to replay stops as the driver does", {"FOLDER/bad.script"}, 2, "DRIVER"}),
    [](const testing::TestParamInfo<WindowUp>& info) { return testName(info.param.behaviour); });

// ---- Watching a script in the window ---------------------------------------

class Watch : public testing::Test {
protected:
    app::WindowReplay replay;
    app::DesktopGame& suslik = replay.game();
    game::TForm1& form = suslik.form();
    desktop::FormWindow& window = suslik.window();
    std::ostringstream out, err;
    QElapsedTimer clock;

    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    int run(const std::string& script)
    {
        std::istringstream in(script);
        clock.start();
        return replay.run(in, out, err);
    }

    // Runs `look` once the replay is `ms` into the script.
    // (The window is the timer's context: a look left over when a test ends
    // early is dropped with it.)
    void at(int ms, std::function<void()> look)
    {
        QTimer::singleShot(ms, Qt::PreciseTimer, &window, std::move(look));
    }
};

TEST_F(Watch, ARecordingPlaysAtItsRecordedTimes)
{
    int early = 0;
    at(150, [&] { early += form.SuslikCount() > 0 && clock.elapsed() < 300; });
    at(500, [&] { early += form.SuslikCount() > 1 && clock.elapsed() < 700; });
    EXPECT_EQ(run("# at 300 ms\npress suslik1\n# at 700 ms\npress suslik1\n"), 0) << err.str();
    EXPECT_EQ(early, 0) << "a command ran before its time";
    EXPECT_EQ(form.SuslikCount(), 2);
    EXPECT_GE(clock.elapsed(), 700);
}

TEST_F(Watch, AHandWrittenScriptPlaysAtItsVirtualTimes)
{
    // A pistol shot: eight ticks of Timer1, 100 ms apart.
    int early = 0;
    for (const int ms : {150, 350, 550})
        at(ms, [&] {
            const int ticks = (464 - form.Image3->Top()) / 64;
            early += ticks > clock.elapsed() / 100;
        });
    EXPECT_EQ(run("key 3\nkey S\ntick Timer1 8\nexpect Image3.Visible=false\nadvance 200\n"), 0) << err.str();
    EXPECT_EQ(early, 0) << "a tick came before its moment";
    EXPECT_GE(clock.elapsed(), 1000) << "eight ticks, then 200 ms more";
    EXPECT_LT(clock.elapsed(), 10'000);
}

TEST_F(Watch, OnlyAltXIsTakenFromThePlayer)
{
    at(100, [&] {
        for (const Qt::Key key : {Qt::Key_K, Qt::Key_F, Qt::Key_3, Qt::Key_S})
            QTest::keyClick(&window, key);
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
        QMenuBar* bar = window.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().back()).center());
    });
    EXPECT_EQ(
        run("advance 400\nexpect suslikCount=0 Image1.Left=232 power=1 weapon=1 Timer1.Enabled=false\n"), 0)
        << err.str();
    // Once the replay is over, the same keys reach the game again.
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(form.SuslikCount(), 1);
}

TEST_F(Watch, AltXOrClosingTheWindowEndsTheReplayWithZero)
{
    for (const bool close : {false, true}) {
        at(100, [&] {
            if (close)
                window.close();
            else
                QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
        });
        EXPECT_EQ(run("advance 60000\nexpect suslikCount=99\n"), 0) << err.str();
        EXPECT_LT(clock.elapsed(), 10'000) << (close ? "closed" : "Alt+X");
    }
}

// Moments far ahead are waited for on the 64-bit clock: no Qt timer is given
// a negative or wrapped interval, so nothing runs early and the replay still
// ends at once on Alt+X.
class WatchLongWait : public Watch, public testing::WithParamInterface<const char*> {};

TEST_P(WatchLongWait, WaitsWithoutWrappingUntilStopped)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    int early = 0;
    at(1200, [&] {
        early += form.SuslikCount();
        QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
    });
    const int code = run(std::string("# at ") + GetParam() + " ms\npress suslik1\n");
    qInstallMessageHandler(previous);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(early, 0) << "the command ran before its moment";
    EXPECT_GE(clock.elapsed(), 1100); // (Windows' timers may come a millisecond early)
    EXPECT_LT(clock.elapsed(), 10'000);
    EXPECT_EQ(warnings, QStringList());
}

// 2^31 ms, past Qt's int; 2^32 + 1000 ms, which wrapped to a second; the
// largest moment a recording can name.
INSTANTIATE_TEST_SUITE_P(Moments, WatchLongWait,
                         testing::Values("2147483648", "4294968296", "9223372036854775807"));

// A script that does not replay stops in the window as it stops in the
// driver: the same code and the same `line N: …`.
struct FailingScript {
    const char* behaviour;
    const char* script;
    int code;
};

class WatchFailing : public testing::TestWithParam<FailingScript> {};

TEST_P(WatchFailing, StopsAsTheDriverStops)
{
    const FailingScript& c = GetParam();
    script::StringSink driverOut, driverErr;
    script::Hooks hooks;
    hooks.textWidth = desktop::CaptionWidth();
    const int driverCode = script::runScript(c.script, driverOut, driverErr, hooks);
    ASSERT_EQ(driverCode, c.code) << driverErr.text();

    app::WindowReplay replay;
    std::istringstream in(c.script);
    std::ostringstream out, err;
    EXPECT_EQ(replay.run(in, out, err), c.code);
    EXPECT_EQ(err.str(), driverErr.text());
    EXPECT_EQ(out.str(), driverOut.text());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchFailing,
    testing::Values(
        FailingScript{"a failed expect, after draws from the same generator",
                      "press suslik1\nprint susliks[0].Top susliks[0].Left\nexpect suslikCount=2\n", 1},
        FailingScript{"an unknown command", "advance 100\nreload\n", 2},
        FailingScript{"a random value too large", "random 400\npress suslik1\n", 2},
        FailingScript{"a disabled timer fired", "fire Timer1\n", 2}),
    [](const testing::TestParamInfo<FailingScript>& info) { return testName(info.param.behaviour); });

// ---- The command line ------------------------------------------------------

struct CommandLine {
    const char* behaviour;
    QStringList arguments;
    int code;
    // The whole of standard error; FOLDER stands for a player's folder,
    // PROGRAM for the game's path, REASON for why the system could not read
    // the last argument, as Qt words it.
    const char* err;
    const char* out = "";
};

class Options : public testing::TestWithParam<CommandLine> {};

// Every case starts with one recording in FOLDER, kept.script, which must
// come out of it as it was, and nothing else there. The folder's name is
// Cyrillic and Chinese: on Windows too, the game reads it from the command
// line whole and writes it in its messages with the system's separators.
TEST_P(Options, AreAnsweredBeforeAnyWindowOpensAndTouchNoFile)
{
    const CommandLine& c = GetParam();
#ifdef Q_OS_WIN
    if (QString(c.err).contains("no display"))
        GTEST_SKIP() << "Windows always has a display";
#endif
    const PlayersFolder folder;
    const QByteArray kept = "# a game kept from before\npress suslik1\n";
    writeAll(folder.filePath("kept.script"), kept);
    QStringList arguments = c.arguments;
    arguments.replaceInStrings("FOLDER", folder.path);
    // No display at all: what the options answer comes before the window.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    const Finished run = runProgram(SUSLIK_GAME_PATH, arguments, env);
    QFile last(arguments.back());
    last.open(QIODevice::ReadOnly);
    QString reason = last.errorString();
    if (reason.endsWith('.'))
        reason.chop(1);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(
        run.err.toStdString(),
        folder.message(c.err).replace("PROGRAM", SUSLIK_GAME_PATH).replace("REASON", reason).toStdString());
    EXPECT_TRUE(run.out.contains(c.out)) << run.out.toStdString();
    EXPECT_EQ(readAll(folder.filePath("kept.script")), kept);
    EXPECT_EQ(QDir(folder.path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"kept.script"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Options,
    testing::Values(
        CommandLine{"help", {"--help"}, 0, "", "--record <FILE>"},
        CommandLine{"help lists replay", {"-h"}, 0, "", "--replay <FILE>"},
        CommandLine{"help lists overwrite", {"--help"}, 0, "", "--overwrite"},
        CommandLine{"version", {"--version"}, 0, "", "suslik 1.0.0\n"},
        CommandLine{"qt's own options are passed on",
                    {"-platform", "offscreen", "-reverse", "--version"},
                    0,
                    "",
                    "suslik 1.0.0\n"},
        CommandLine{
            "an unknown option", {"--bogus"}, 2, "suslik: Unknown option 'bogus'. See suslik --help.\n"},
        CommandLine{
            "an unknown one-dash option", {"-x"}, 2, "suslik: Unknown option 'x'. See suslik --help.\n"},
        CommandLine{"a lone file that is not there is read as a replay",
                    {"FOLDER/game.script"},
                    2,
                    "suslik: cannot read FOLDER/game.script: REASON.\n"},
        CommandLine{"two files",
                    {"FOLDER/kept.script", "other.script"},
                    2,
                    "suslik: unexpected argument 'other.script'. See suslik --help.\n"},
        CommandLine{"a file beside record",
                    {"--record", "FOLDER/new.script", "kept.script"},
                    2,
                    "suslik: unexpected argument 'kept.script'. See suslik --help.\n"},
        CommandLine{"record without a file",
                    {"--record"},
                    2,
                    "suslik: Missing value after '--record'. See suslik --help.\n"},
        CommandLine{"record over an existing recording",
                    {"--record", "FOLDER/kept.script"},
                    2,
                    "suslik: FOLDER/kept.script exists already; --overwrite lets the new recording replace "
                    "it.\n"},
        CommandLine{"overwrite without record",
                    {"--overwrite", "--replay", "FOLDER/kept.script"},
                    2,
                    "suslik: --overwrite goes with --record FILE. See suslik --help.\n"},
        CommandLine{"a recording without a display makes no file",
                    {"--record", "FOLDER/new.script"},
                    1,
                    "suslik: no display to open a window on; run it in a desktop session, or headless as: "
                    "xvfb-run -a PROGRAM\n"},
        CommandLine{"overwriting without a display keeps the file",
                    {"--overwrite", "--record", "FOLDER/kept.script"},
                    1,
                    "suslik: no display to open a window on; run it in a desktop session, or headless as: "
                    "xvfb-run -a PROGRAM\n"},
        CommandLine{"a folder to record to",
                    {"--record", "FOLDER"},
                    2,
                    "suslik: cannot write FOLDER: it is a folder.\n"},
        CommandLine{"an unreadable replay file",
                    {"--replay", "FOLDER/game.script"},
                    2,
                    "suslik: cannot read FOLDER/game.script: REASON.\n"},
        CommandLine{
            "a folder to replay", {"--replay", "FOLDER"}, 2, "suslik: cannot read FOLDER: it is a folder.\n"},
        CommandLine{"record and replay at once",
                    {"--record", "FOLDER/a", "--replay", "FOLDER/b"},
                    2,
                    "suslik: --record and --replay cannot be used together.\n"}),
    [](const testing::TestParamInfo<CommandLine>& info) { return testName(info.param.behaviour); });

} // namespace

int main(int argc, char** argv) { return runHeadless<QApplication>(argc, argv); }
