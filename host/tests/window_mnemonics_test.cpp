// Every exported window over the demo database, on every tab it has: a mnemonic that several
// controls share reaches each of them in turn when pressed again, and none of those presses
// changes a value, opens a window or shows a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "core/exports/exports.h"
#include "core/startup/startup.h"
#include "outside/classlib/ini_class.h"
#include "host/seed.h"
#include "outside/datos/globals.h"
#include "outside/runtime/display.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/thread.h"
#include "testing/temp_db.h"

namespace {

namespace ctl = rt::ctl;

std::string letter_name(char letter) { return std::string("Alt+") + letter; }

// What a person could see changed: every variable a control shows (but a sheet's tab) and every
// radio, check and option that is on, by control.
std::map<int, std::string> values(const rt::Window& w) {
    std::map<int, std::string> out;
    for (int n = 1; n <= w.last_control(); ++n) {
        const rt::Control* c = w.control(n);
        if (!c || c->type == ctl::Sheet) continue;
        const bool on_off = c->type == ctl::Radio || c->type == ctl::Check || c->type == ctl::Option;
        if (c->use || on_off) out[n] = (c->use ? c->use->get().text() : std::string()) + (on_off ? " " + std::to_string(c->choice) : "");
    }
    return out;
}

// What the window's lists show: their rows and the highlighted one. A tab that orders a list
// another way reads it again, and the record buffers follow its highlighted row.
std::string lists(const rt::Window& w) {
    std::string out;
    for (int n = 1; n <= w.last_control(); ++n)
        if (const rt::Control* c = w.control(n); c && c->type == ctl::List) {
            out += std::to_string(c->selected) + ":";
            for (const auto& row : c->rows)
                for (const std::string& cell : row) out += cell + "|";
            out += "\n";
        }
    return out;
}

// The first control whose value differs, as "?LABEL: before -> after".
std::string first_change(const rt::Window& w, const std::map<int, std::string>& before, const std::map<int, std::string>& after) {
    for (const auto& [n, value] : after)
        if (auto it = before.find(n); it == before.end() || it->second != value)
            return w.control(n)->label + ": \"" + (it == before.end() ? "" : it->second) + "\" -> \"" + value + "\"";
    return "a control went";
}

// Answers each window with mnemonic presses, then ends it: on each of its tabs in turn, every
// letter that two or more controls share is pressed until it has reached all of them.
class MnemonicProbe final : public rt::Display {
public:
    MnemonicProbe() : previous_(&rt::display()) { rt::install_display(this); }
    ~MnemonicProbe() override { rt::install_display(previous_); }

    std::vector<std::string> faults() const {
        std::lock_guard lock(mutex_);
        return faults_;
    }
    std::set<std::string> probed() const {
        std::lock_guard lock(mutex_);
        return probed_;
    }

    void open(rt::Window& w) override {
        std::lock_guard lock(mutex_);
        if (busy_.count(rt::thread_number()))
            fault(*busy_[rt::thread_number()], "a shared mnemonic opened the window \"" + w.title + "\"");
    }
    void update(rt::Window&) override {}
    void close(rt::Window& w) override {
        std::lock_guard lock(mutex_);
        if (busy_.count(rt::thread_number()) && busy_[rt::thread_number()] == &w) fault(w, "a shared mnemonic closed it");
        probes_.erase(&w);
        busy_.erase(rt::thread_number());
    }
    int message(const rt::Message& m) override {
        std::lock_guard lock(mutex_);
        if (busy_.count(rt::thread_number()))
            fault(*busy_[rt::thread_number()], "a shared mnemonic showed the box \"" + m.text + "\"");
        for (int b : {rt::kButtonCancel, rt::kButtonNo, rt::kButtonIgnore})
            if (m.buttons & b) return b;
        return m.default_button;
    }
    std::optional<std::string> file_dialog(const rt::FileDialog&) override { return std::nullopt; }
    bool printer_dialog(std::string&) override { return false; }
    int popup(rt::Window&, const std::vector<std::string>&) override { return 0; }
    std::string name() const override { return "mnemonic probe"; }

    rt::Input next_input(rt::Window& w) override {
        std::lock_guard lock(mutex_);
        auto [it, fresh] = probes_.try_emplace(&w);
        Probe& p = it->second;
        if (fresh) start(w, p);
        rt::Input in;
        in.kind = rt::Input::Stop;
        if (!step(w, p, in)) busy_.erase(rt::thread_number());
        return in;
    }

private:
    struct Probe {
        std::vector<int> tabs;     // to show in turn, after the window as it opened (0)
        std::size_t tab_at = 0;
        std::vector<int> visit;    // the tabs the window shows for this visit, outer sheet first
        std::vector<int> showing;  // tab inputs still to give
        bool restored = false;
        std::vector<char> letters; // shared letters still to press where the window stands
        bool letters_known = false;
        char letter = 0;           // the letter being pressed round
        int presses = 0, most = 0;
        std::set<int> reached;     // focused controls and tabs shown since the round began
        std::map<int, std::string> before;
        std::string lists_before;
    };

    static rt::ControlAt lookup(const rt::Window& w) {
        return [&w](int n) { return w.control(n); };
    }
    static std::vector<int> targets(const rt::Window& w, char letter) {
        return rt::mnemonic_targets(lookup(w), w.last_control(), letter);
    }
    static int place_of(const rt::Window& w, int tab) {
        auto tabs = w.children(w.control(tab)->parent);
        return static_cast<int>(std::find(tabs.begin(), tabs.end(), tab) - tabs.begin()) + 1;
    }
    static bool shows(const rt::Window& w, int tab) {
        const rt::Control* sheet = w.control(w.control(tab)->parent);
        return sheet && std::max(1, sheet->choice) == place_of(w, tab);
    }

    void start(rt::Window& w, Probe& p) {
        probed_.insert(w.procedure());
        p.tabs.push_back(0);
        for (int n = 1; n <= w.last_control(); ++n)
            if (const rt::Control* c = w.control(n); c && c->type == ctl::Tab) p.tabs.push_back(n);
    }

    void fault(const rt::Window& w, const std::string& what) {
        faults_.push_back(w.procedure() + " \"" + w.title + "\": " + what);
    }

    // The next input for the window; false once the probe is over (the input stops the window).
    bool step(rt::Window& w, Probe& p, rt::Input& in) {
        for (;;) {
            if (!p.showing.empty()) {
                in.kind = rt::Input::Tab;
                in.control = w.control(p.showing.front())->parent;
                in.row = place_of(w, p.showing.front());
                p.showing.erase(p.showing.begin());
                return true;
            }
            if (p.letter) {
                if (auto now = values(w); now != p.before) {
                    if (const std::string shown = lists(w); shown != p.lists_before) {
                        p.before = now;
                        p.lists_before = shown;
                    } else {
                        fault(w, letter_name(p.letter) + " changed " + first_change(w, p.before, now));
                        return false;
                    }
                }
                p.reached.insert(w.focus());
                for (int t : p.tabs)
                    if (t && shows(w, t)) p.reached.insert(t);
                std::vector<int> left;
                for (int t : targets(w, p.letter)) {
                    int mark = w.control(t)->type == ctl::Tab ? t : rt::mnemonic_focus(lookup(w), w.last_control(), t);
                    if (!p.reached.count(mark)) left.push_back(t);
                }
                if (!left.empty() && p.presses < p.most) return press(p, in);
                if (!left.empty())
                    fault(w, letter_name(p.letter) + " pressed " + std::to_string(p.presses) + " times never reaches \"" +
                                 w.control(left.front())->text + "\"");
                p.letter = 0;
                busy_.erase(rt::thread_number());
            }
            if (!p.letters_known) {
                for (char l : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
                    if (targets(w, l).size() > 1) p.letters.push_back(l);
                p.letters_known = true;
            }
            if (!p.letters.empty()) {
                // Each round starts on the tabs of the visit: an earlier round may have shown others.
                if (!p.restored && std::any_of(p.visit.begin(), p.visit.end(), [&](int t) { return !shows(w, t); })) {
                    p.showing = p.visit;
                    p.restored = true;
                    continue;
                }
                p.restored = false;
                p.letter = p.letters.back();
                p.letters.pop_back();
                if (targets(w, p.letter).size() < 2) {
                    p.letter = 0;
                    continue;
                }
                p.presses = 0;
                p.most = 3 * static_cast<int>(targets(w, p.letter).size()) + 3;
                p.reached.clear();
                p.before = values(w);
                p.lists_before = lists(w);
                busy_[rt::thread_number()] = &w;
                return press(p, in);
            }
            if (++p.tab_at >= p.tabs.size()) return false;
            // Shown with the tabs that hold it, outer first, when a person could choose it.
            const rt::Control* tab = w.control(p.tabs[p.tab_at]);
            if (!tab || tab->hidden || tab->disabled) continue;
            bool reachable = true;
            for (const rt::Control* c = tab; c; c = w.control(c->parent)) {
                if (c->hidden || c->disabled) reachable = false;
                if (c->type == ctl::Tab) p.showing.insert(p.showing.begin(), c->number);
            }
            if (!reachable) p.showing.clear();
            else p.letters_known = false;
            p.visit = p.showing;
        }
    }

    static bool press(Probe& p, rt::Input& in) {
        ++p.presses;
        in.kind = rt::Input::Key;
        in.keycode = rt::AltMask | p.letter;
        return true;
    }

    rt::Display* previous_;
    mutable std::mutex mutex_;
    std::map<const rt::Window*, Probe> probes_;
    std::map<int, rt::Window*> busy_;   // by thread: the window in the middle of a round
    std::vector<std::string> faults_;
    std::set<std::string> probed_;
};

// The window settings the windows write (the tab a picker remembers) go to the test's own file,
// for no later test to open on them.
class OwnWindowSettings {
public:
    explicit OwnWindowSettings(const std::string& dir) : previous_(INIMgr.get()) {
        ini_.Init(dir + "/Ventanas.cfg");
        INIMgr.set(&ini_);
    }
    ~OwnWindowSettings() {
        INIMgr.set(previous_);
        ini_.Kill();
    }
    OwnWindowSettings(const OwnWindowSettings&) = delete;
    OwnWindowSettings& operator=(const OwnWindowSettings&) = delete;

private:
    classlib::INIClass ini_;
    classlib::INIClass* previous_;
};

TEST(WindowMnemonics, EverySharedMnemonicOfEveryWindowGoesRoundItsControlsAndChangesNothing) {
    TempDb db(host::create_demo_database);
    OwnWindowSettings settings(db.dir());
    MnemonicProbe probe;
    for (const core::ExportEntry* e : core::exports()) {
        const std::string_view procedure = core::procedure_of(e->e.name);
        // No window of their own; the branch choice asks its picker (probed by its own name) again
        // until a branch is chosen.
        if (procedure == "MOLTRA:INIT" || procedure == "MOLTRA:KILL" || procedure == "IGUALAR:SIGNO" ||
            procedure == "SUC:ELEGIR:GLOBAL")
            continue;
        for (std::uint8_t request : {SelectRecord, InsertRecord}) {
            // Every argument is 1: a client's id, as a number or as a text.
            std::vector<rt::Value> args;
            for (const core::ArgCode& a : e->args)
                args.push_back(a.type == core::ArgType::String || a.type == core::ArgType::CString ? rt::Value(std::string("1"))
                                                                                               : rt::Value(1));
            rt::start([e, request, args]() mutable {
                GlobalRequest = request;
                core::run_export(*e, args);
            });
            rt::join_all();
        }
    }
    for (const std::string& f : probe.faults()) ADD_FAILURE() << f;
    const std::set<std::string> probed = probe.probed();
    for (const char* procedure : {"Clientes:Ficha", "Tab_Tel_Tipos:Elegir"})
        EXPECT_TRUE(probed.count(procedure)) << procedure << " was not opened";
}

}  // namespace
