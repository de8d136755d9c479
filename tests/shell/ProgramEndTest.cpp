// The program's end as a person meets it: both programs started as their own
// processes on an X server with a window manager (scripts/in-x-server.sh),
// driven by keys sent through the server (xdotool), the real question boxes
// answered there, and the process gone afterwards.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dbupdate/steps/StepEngine.h"
#include "platform/db/Connection.h"
#include "platform/db/RowReader.h"
#include "tests/shell/ProgramRun.h"

namespace levora::shell::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How long a step a person waits on may take on a busy machine under the sanitizers.
constexpr auto StepTime = 60s;
// How long the program may take to end once the last answer is given.
constexpr auto EndTime = 20s;

// One run of an X tool (xdotool, xprop) from its argument vector.
struct ToolRun {
    int status = -1;  // -1: it did not run or did not end within its time
    std::string out;
    std::string err;
    bool ok() const { return status == 0; }
};

std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t n = 0; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

ToolRun runTool(const std::string& tool, const std::vector<std::string>& arguments,
                std::chrono::seconds limit) {
    std::vector<std::string> words{tool};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int out[2];
    int err[2];
    if (::pipe(out) != 0) return {};
    if (::pipe(err) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (const int fd : {out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    ToolRun run;
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return run;
    }
    // A window that never comes up keeps "--sync" waiting: it is given up.
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ::close(out[0]);
            ::close(err[0]);
            return run;
        }
        std::this_thread::sleep_for(20ms);
    }
    run.out = readAll(out[0]);
    run.err = readAll(err[0]);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

ToolRun xdotool(const std::vector<std::string>& arguments, std::chrono::seconds limit = 20s) {
    return runTool("xdotool", arguments, limit);
}

// The X server's windows as a person sees them, driven through XTest.
class Screen {
  public:
    // The shown windows of the process whose titles match `title` (a regular
    // expression); nothing when the server could not be asked (a window that
    // went while it was searched).
    static std::optional<std::vector<std::string>> windows(pid_t pid, const std::string& title) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const ToolRun run = xdotool({"search", "--all", "--onlyvisible", "--pid",
                                         std::to_string(pid), "--name", title});
            // No window found is status 1 with nothing said.
            if (run.ok() || (run.status == 1 && run.out.empty() && run.err.empty())) {
                std::vector<std::string> found;
                std::istringstream lines(run.out);
                for (std::string line; std::getline(lines, line);)
                    if (!line.empty()) found.push_back(line);
                return found;
            }
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }
    static std::optional<std::string> windowOf(pid_t pid, const std::string& title) {
        const auto found = windows(pid, title);
        if (!found || found->empty()) return std::nullopt;
        return found->front();
    }
    static bool noWindow(pid_t pid, const std::string& title) {
        const auto found = windows(pid, title);
        return found && found->empty();
    }
    // A shown window of the process whose title matches, once it is there.
    static std::optional<std::string> waitForWindow(pid_t pid, const std::string& title,
                                                    std::chrono::seconds limit = StepTime) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (auto found = windowOf(pid, title)) return found;
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }
    // The window brought to the front and given the keys, as a click on it would.
    static bool activate(const std::string& window) {
        return xdotool({"windowactivate", "--sync", window}).ok();
    }
    static std::optional<std::string> activeWindow() {
        const ToolRun run = xdotool({"getactivewindow"});
        if (!run.ok()) return std::nullopt;
        return run.out.substr(0, run.out.find('\n'));
    }
    // Keys to the window with the keys ("alt+x", "Escape").
    static bool key(const std::string& keys) {
        return xdotool({"key", "--clearmodifiers", keys}).ok();
    }
    static bool type(const std::string& text) { return xdotool({"type", text}).ok(); }
    // Whether the window asks to be kept above other windows, so that no
    // window manager's rules for windows nobody clicked put it behind one.
    static bool keptAbove(const std::string& window) {
        const ToolRun run = runTool("xprop", {"-id", window, "_NET_WM_STATE"}, 20s);
        return run.ok() && run.out.find("_NET_WM_STATE_ABOVE") != std::string::npos;
    }
    // Whether the window manager stacks `upper` above `lower` (windows as
    // xdotool names them, in decimal).
    static bool stackedAbove(const std::string& upper, const std::string& lower) {
        const ToolRun run = runTool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}, 20s);
        if (!run.ok()) return false;
        // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x600006, 0x800006", bottom first.
        std::vector<unsigned long> order;
        std::istringstream words(run.out.substr(run.out.find('#') + 1));
        for (std::string word; words >> word;) order.push_back(std::stoul(word, nullptr, 16));
        const auto at = [&](const std::string& window) {
            return std::find(order.begin(), order.end(), std::stoul(window)) - order.begin();
        };
        return at(upper) < static_cast<std::ptrdiff_t>(order.size()) && at(upper) > at(lower);
    }
};

constexpr const char* StartWindowTitle = "Wealth Tax Computation$";
// The return's MDI parent: "<assessee> - A.Y. - <year>".
constexpr const char* ReturnWindowTitle = " - A\\.Y\\. - ";
constexpr const char* BoxTitle = "^ZizaraZez$";
constexpr const char* ChallanWindowTitle = "^Challan 282$";
// The challan's own question about its changes, and the box that says why a
// store failed.
constexpr const char* ChallanBoxTitle = "^Levora Forms - Challan 282$";
constexpr const char* ErrorBoxTitle = "^Levora Wealth Tax - Error$";

struct Program {
    const char* name;
    const char* commandLine;
};
constexpr Program Current{"levora-wealth-tax", "2014-2015 1234 Individual X 0"};
constexpr Program Earlier{"levora-wealth-tax-legacy", "2013-2014 1234 Individual X 0"};

// An installation on the current layout with the assessee the command lines name.
void prepare(const levora::testing::TempInstallation& install) {
    db::Connection wealthTax = install.open("LVWTax.mdb");
    for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wealthTax);
    db::Connection assessee = install.open("Assessee.mdb");
    assessee.execute("INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name) VALUES (?, ?)",
                     {1234, "Asha Rao"});
}

class ProgramEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run it through scripts/in-x-server.sh";
        prepare(install);
    }

    // The program started on the screen, its start form shown and active;
    // from the build or from a copy of it elsewhere.
    void start(const Program& program, const fs::path& folder = LEVORA_BINARY_DIR) {
        run_.emplace(folder / program.name, install, program.commandLine,
                     install.root() / "said.txt", ProgramRun::Options{.onScreen = true});
        startWindow_ = Screen::waitForWindow(pid(), StartWindowTitle).value_or("");
        ASSERT_FALSE(startWindow_.empty()) << "no start form: " << said();
        ASSERT_TRUE(waitUntilActive(startWindow_)) << said();
    }
    pid_t pid() const { return run_->pid(); }
    std::string said() const { return run_->said(); }

    // The program activates a window it opens once it is done opening it:
    // keys sent before then may go to the window it leaves.
    bool waitUntilActive(const std::string& window) {
        const auto until = std::chrono::steady_clock::now() + StepTime;
        while (std::chrono::steady_clock::now() < until) {
            if (Screen::activeWindow() == window) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // Keys to a window, brought to the front first, until what they do is
    // seen: Qt may still hand keys to the window that had them for a moment
    // after the window manager has moved them.
    bool pressUntil(const std::string& window, const std::string& keys,
                    const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (done()) return true;
            if (!Screen::activate(window) || !Screen::key(keys)) continue;
            const auto until = std::chrono::steady_clock::now() + 10s;
            while (std::chrono::steady_clock::now() < until) {
                if (done()) return true;
                std::this_thread::sleep_for(100ms);
            }
        }
        return done();
    }
    bool waitUntilGone(const std::string& title) {
        const auto until = std::chrono::steady_clock::now() + StepTime;
        while (!Screen::noWindow(pid(), title)) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }
    bool shown(const std::string& title) { return Screen::windowOf(pid(), title).has_value(); }
    // A step of a case, which stops the case when it failed: the next would
    // only wait on it.
    static bool ok(const std::function<void()>& step) {
        step();
        return !::testing::Test::HasFatalFailure();
    }
    bool ended() { return run_->status().has_value(); }

    // The start form's Return button, by its access key.
    void openReturn() {
        ASSERT_TRUE(pressUntil(startWindow_, "alt+r", [this] { return shown(ReturnWindowTitle); }))
            << "the return did not open: " << said();
        returnWindow_ = Screen::windowOf(pid(), ReturnWindowTitle).value_or("");
        ASSERT_TRUE(waitUntilActive(returnWindow_)) << said();
    }
    // The return's first box has the keys when it opens: its year's last
    // digit typed over.
    void changeReturn() {
        ASSERT_TRUE(Screen::activate(returnWindow_));
        ASSERT_TRUE(Screen::key("BackSpace"));
        ASSERT_TRUE(Screen::type("6"));
    }
    // The start form's Challan button, by its access key.
    void openChallan() {
        ASSERT_TRUE(pressUntil(startWindow_, "alt+c", [this] { return shown(ChallanWindowTitle); }))
            << "the challan did not open: " << said();
        challanWindow_ = Screen::windowOf(pid(), ChallanWindowTitle).value_or("");
        ASSERT_TRUE(waitUntilActive(challanWindow_)) << said();
    }
    // The challan's A.Y., reached by its label's access key, typed over.
    void changeChallan(const std::string& year) {
        ASSERT_TRUE(Screen::activate(challanWindow_));
        ASSERT_TRUE(Screen::key("alt+y"));
        ASSERT_TRUE(Screen::key("ctrl+a"));
        ASSERT_TRUE(Screen::type(year));
    }
    // Keys to a window until it goes, the program ends, or a question comes up.
    void pressUntilGone(const std::string& window, const std::string& keys) {
        ASSERT_TRUE(pressUntil(window, keys,
                               [&] {
                                   return ended() || shown(BoxTitle) || shown(ChallanBoxTitle) ||
                                          Screen::noWindow(pid(), window == startWindow_
                                                                      ? StartWindowTitle
                                                                      : ReturnWindowTitle);
                               }))
            << keys << " did nothing: " << said();
    }
    void pressExit() { pressUntilGone(startWindow_, "alt+x"); }
    // The window manager's close, as the close box asks it.
    void closeBox(const std::string& window) { pressUntilGone(window, "alt+F4"); }
    // The return's question (or the box of that title), answered by its key.
    void answer(const std::string& key, const char* title = BoxTitle) {
        const std::optional<std::string> box = Screen::waitForWindow(pid(), title);
        ASSERT_TRUE(box.has_value()) << "no question was asked: " << said();
        ASSERT_TRUE(
            pressUntil(*box, key, [&] { return ended() || Screen::noWindow(pid(), title); }))
            << "the question stays: " << said();
    }
    void expectTheProgramEnded() {
        const std::optional<int> status = run_->status(EndTime);
        ASSERT_TRUE(status.has_value())
            << "the program runs on"
            << (shown(StartWindowTitle) || shown(ReturnWindowTitle) ? "" : " with no window")
            << ": " << said();
        EXPECT_EQ(*status, 0) << said();
    }

    levora::testing::TempInstallation install;
    std::optional<ProgramRun> run_;
    std::string startWindow_;
    std::string returnWindow_;
    std::string challanWindow_;
};

// Every way out ends the process, with the return open or not, changed or not,
// whatever the return's question is answered but Cancel.
TEST_F(ProgramEndTest, EveryWayOutEndsTheProcess) {
    enum class Way { Exit, StartFormCloseBox, ReturnCloseBoxThenExit };
    struct Case {
        const char* name;
        Way way;
        bool openReturn;
        bool change;
        const char* answer;  // the key for the return's question; none when unchanged
    };
    const Case cases[] = {
        {"Exit, return not opened", Way::Exit, false, false, nullptr},
        {"Exit, return unchanged", Way::Exit, true, false, nullptr},
        {"Exit, return changed, Yes", Way::Exit, true, true, "y"},
        {"Exit, return changed, No", Way::Exit, true, true, "n"},
        {"start form's close box, return not opened", Way::StartFormCloseBox, false, false,
         nullptr},
        {"start form's close box, return unchanged", Way::StartFormCloseBox, true, false, nullptr},
        {"start form's close box, return changed, Yes", Way::StartFormCloseBox, true, true, "y"},
        {"start form's close box, return changed, No", Way::StartFormCloseBox, true, true, "n"},
        {"return's close box, then Exit", Way::ReturnCloseBoxThenExit, true, false, nullptr},
        {"return's close box answered Yes, then Exit", Way::ReturnCloseBoxThenExit, true, true,
         "y"},
    };
    for (const Program& program : {Current, Earlier}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ": " + c.name);
            if (!ok([&] { start(program); })) return;
            if (c.openReturn && !ok([&] { openReturn(); })) return;
            if (c.change && !ok([&] { changeReturn(); })) return;
            switch (c.way) {
                case Way::Exit:
                    if (!ok([&] { pressExit(); })) return;
                    break;
                case Way::StartFormCloseBox:
                    if (!ok([&] { closeBox(startWindow_); })) return;
                    break;
                case Way::ReturnCloseBoxThenExit:
                    if (!ok([&] { closeBox(returnWindow_); })) return;
                    if (c.answer != nullptr && !ok([&] { answer(c.answer); })) return;
                    ASSERT_TRUE(waitUntilGone(ReturnWindowTitle)) << said();
                    if (!ok([&] { pressExit(); })) return;
                    break;
            }
            if (c.answer != nullptr && c.way != Way::ReturnCloseBoxThenExit &&
                !ok([&] { answer(c.answer); }))
                return;
            if (!ok([&] { expectTheProgramEnded(); })) return;
            run_.reset();
        }
    }
}

// Cancel at the return's question keeps the program and the return; the next
// Exit ends it.
TEST_F(ProgramEndTest, CancelKeepsTheProgramAndTheNextExitEndsIt) {
    for (const Program& program : {Current, Earlier}) {
        SCOPED_TRACE(program.name);
        if (!ok([&] { start(program); }) || !ok([&] { openReturn(); }) ||
            !ok([&] { changeReturn(); }) || !ok([&] { pressExit(); }) ||
            !ok([&] { answer("Escape"); }))
            return;
        // The return is still there to work in, and the process with it.
        ASSERT_TRUE(Screen::waitForWindow(pid(), ReturnWindowTitle)) << said();
        EXPECT_FALSE(run_->status()) << said();
        if (!ok([&] { pressExit(); }) || !ok([&] { answer("n"); }) ||
            !ok([&] { expectTheProgramEnded(); }))
            return;
        run_.reset();
    }
}

// Exit (or the start form's close box) with a changed challan asks the
// challan's own question first: Yes stores the challan and No drops it, and
// either ends the program; Cancel, or a Yes whose store the database refuses,
// keeps the program and the challan as changed (the refusal said), and the
// next Exit asks again.
TEST_F(ProgramEndTest, ExitAsksAboutAChangedChallanAsItsCloseBoxDoes) {
    constexpr const char* Refusal = "the challans are closed";
    struct Case {
        const char* name;
        const char* answer;
        bool refused;  // the database refuses the challan's row
        bool ends;
        bool byCloseBox = false;  // the start form's close box instead of Exit
    };
    const Case cases[] = {
        {"Yes", "y", false, true},
        {"No", "n", false, true},
        {"Cancel", "Escape", false, false},
        {"Yes, the store refused", "y", true, false},
        {"start form's close box, Yes", "y", false, true, true},
    };
    for (const Program& program : {Current, Earlier}) {
        // A copy of its own, so that its error log is the test's.
        const fs::path folder = install.root() / program.name;
        stageProgram(fs::path(LEVORA_BINARY_DIR) / program.name, folder);
        const auto logged = [&] {
            std::ifstream log(folder / "ErrorLog.txt");
            return std::string(std::istreambuf_iterator<char>(log), {});
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ": " + c.name);
            {
                db::Connection forms = install.open("LVForms.mdb");
                forms.execute("DELETE FROM Challan");
                forms.execute("DROP TRIGGER IF EXISTS refuseChallan");
                if (c.refused)
                    forms.execute(
                        "CREATE TRIGGER refuseChallan BEFORE INSERT ON Challan BEGIN SELECT "
                        "RAISE(ABORT, '" +
                        std::string(Refusal) + "'); END");
            }
            if (!ok([&] { start(program, folder); }) || !ok([&] { openChallan(); }) ||
                !ok([&] { changeChallan("2012-2013"); }) ||
                !ok([&] { c.byCloseBox ? closeBox(startWindow_) : pressExit(); }))
                return;
            if (!ok([&] { answer(c.answer, ChallanBoxTitle); })) return;
            if (c.refused) {
                // The error box says why, as the error log it is reported to does.
                if (!ok([&] { answer("Return", ErrorBoxTitle); })) return;
                EXPECT_NE(logged().find(Refusal), std::string::npos)
                    << "the refusal is not reported: " << logged() << said();
            }
            const auto stored = [&] {
                db::Connection forms = install.open("LVForms.mdb");
                db::RowReader rows(forms, "SELECT group_concat(AY) FROM Challan", {});
                return rows.next() ? rows.field(0).textOr("") : std::string("?");
            };
            if (c.ends) {
                if (!ok([&] { expectTheProgramEnded(); })) return;
                EXPECT_EQ(stored(), c.answer == std::string("y") ? "2012-2013" : "");
                run_.reset();
                continue;
            }
            // The program and the changed challan are still there.
            ASSERT_TRUE(Screen::waitForWindow(pid(), ChallanWindowTitle)) << said();
            EXPECT_TRUE(shown(StartWindowTitle)) << said();
            EXPECT_FALSE(ended()) << said();
            EXPECT_EQ(stored(), "");
            if (!ok([&] { pressExit(); }) || !ok([&] { answer("n", ChallanBoxTitle); }) ||
                !ok([&] { expectTheProgramEnded(); }))
                return;
            EXPECT_EQ(stored(), "");
            run_.reset();
        }
    }
}

// A second copy refused at start says so in front of the first copy, as the
// active window, also while the person is at work in the first: a box behind
// it would leave the second copy looking hung.
TEST_F(ProgramEndTest, ARefusedSecondCopySaysSoInFrontOfTheFirstCopy) {
    start(Current);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
        ASSERT_TRUE(Screen::activate(startWindow_));
        ProgramRun second(fs::path(LEVORA_BINARY_DIR) / Current.name, install, Current.commandLine,
                          install.root() / "second.txt", ProgramRun::Options{.onScreen = true});
        // The person moves about the first copy's start form until the box comes.
        std::optional<std::string> box;
        const auto until = std::chrono::steady_clock::now() + StepTime;
        while (!box && !second.status() && std::chrono::steady_clock::now() < until) {
            Screen::key("Left");
            box = Screen::windowOf(second.pid(), BoxTitle);
        }
        ASSERT_TRUE(box.has_value()) << "no refusal: " << second.said();
        const auto settled = std::chrono::steady_clock::now() + 10s;
        while (Screen::activeWindow() != box && std::chrono::steady_clock::now() < settled)
            std::this_thread::sleep_for(100ms);
        EXPECT_EQ(Screen::activeWindow(), box) << "the refusal is not the active window";
        EXPECT_TRUE(Screen::stackedAbove(*box, startWindow_))
            << "the refusal is behind the first copy's start form";
        EXPECT_TRUE(Screen::keptAbove(*box)) << "the refusal may go behind another window";
        // Its OK, pressed where the box is, ends the second copy.
        ASSERT_TRUE(Screen::activate(*box));
        ASSERT_TRUE(Screen::key("Return"));
        EXPECT_EQ(second.status(EndTime), 1) << second.said();
        EXPECT_FALSE(run_->status()) << "the first copy ended: " << said();
    }
}

}  // namespace
}  // namespace levora::shell::test
