// Eight workstations on one Firebird database at once, each a `moltra` process of its own with a
// computer name of its own (the host name of a private UTS namespace) and a user of its own: each
// adds clients through the reduced client form, whose save takes the next client number and writes
// the e-mail lines with it, picking the locality through the locality picker on the way, then
// marks zones in tag set 260 of the zone picker. And eight first runs at once on an empty
// database, of either kind, each writing the same new parameter.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/rows_text.h"
#include "host/seed.h"
#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "testing/firebird_db.h"
#include "testing/shell_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kStations = 8;
constexpr int kClientsEach = 2;   // client forms saved by each workstation, one after the other
constexpr int kEmailsEach = 2;    // further e-mail lines of each client
constexpr unsigned kCallSeconds = 60;   // a run that hangs is ended
// The first runs on an empty server database wait their turn while one of them makes the whole
// schema, which a server busy with other work may take minutes over.
constexpr unsigned kFirstRunSeconds = 240;
constexpr auto kWholeRun = std::chrono::seconds(90);
constexpr const char* kPickedLocality = "7600";   // Mar del Plata, the only "Mar…" of the demo data

std::string station_name(int station) { return "CAJA-" + std::to_string(station); }
std::string client_name(int station, int client) {
    return "Puesto " + std::to_string(station) + " Cliente " + std::to_string(client);
}
std::string email(int line, int station, int client) {
    return (line ? "l" + std::to_string(line) : std::string()) + "p" + std::to_string(station) + "c" +
           std::to_string(client) + "@ejemplo.com.ar";
}

std::string client_script(int station, int client) {
    std::string s = "press ?Radio:Humana\ntype ?CLI:APELLIDO \"Puesto " + std::to_string(station) + "\"\n" + "type ?CLI:NOMBRE \"Cliente " +
                    std::to_string(client) + "\"\n" +
                    // A locality code that matches nothing opens the locality picker.
                    "tab ?Sheet 2\ntype ?CLI:ID_LOCALIDAD \"99\"\ntype ?LOC:DESCRIPCION \"Mar\"\nselect ?List 1\n"
                    "press \"&Elegir\"\n"
                    "tab ?Sheet 4\ntype ?CLI:EMAIL \"" +
                    email(0, station, client) + "\"\n";
    for (int line = 1; line <= kEmailsEach; ++line)
        s += "press ?Agregar\ntype ?EIP:1 \"" + email(line, station, client) + "\"\nkey Enter\n";
    return s + "press ?Aceptar\n";
}

constexpr const char* kZoneScript = "type ?TZON:DESCRIPCION \"Nor\"\npress ?TagAll\npress ?Continuar\n";

// One run of the program: its words, and where its transcript and standard error go.
struct Call {
    std::vector<std::string> words;
    std::string out, err;
    int client = 0;   // the client form's number in its station's order, 0 for the zone picker
    std::vector<char*> argv;
};

struct Station {
    int number = 0;
    std::vector<Call> calls;
    std::string status_file;   // one byte a call: its exit status (255: it did not exit)
    pid_t pid = 0;
};

// A host name of its own: as root in a UTS namespace, else in a user namespace of its own that
// maps the same user. Only system calls: it runs after fork in a process whose client library
// keeps threads.
bool own_computer_name(const std::string& name, const std::string& uid_map, const std::string& gid_map) {
    if (unshare(CLONE_NEWUTS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0) return false;
        auto put = [](const char* file, const std::string& text) {
            const int fd = open(file, O_WRONLY);
            if (fd < 0) return false;
            const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            close(fd);
            return ok;
        };
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", uid_map) ||
            !put("/proc/self/gid_map", gid_map))
            return false;
    }
    return sethostname(name.data(), name.size()) == 0;
}

// The workstation's runs, one after the other, each with its exit status written down.
[[noreturn]] void run_station(Station& s, const std::string& name, char** envp, const std::string& uid_map,
                              const std::string& gid_map) {
    setpgid(0, 0);
    if (!own_computer_name(name, uid_map, gid_map)) _exit(100);
    const int status_fd = open(s.status_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (status_fd < 0) _exit(101);
    for (Call& c : s.calls) {
        unsigned char status = 255;
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open(c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0) _exit(127);
            dup2(out, 1);
            dup2(err, 2);
            alarm(kCallSeconds);   // kept across exec
            execve(c.argv[0], c.argv.data(), envp);
            _exit(127);
        }
        int wstatus = 0;
        if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
            status = static_cast<unsigned char>(WEXITSTATUS(wstatus));
        if (write(status_fd, &status, 1) != 1) _exit(102);
    }
    close(status_fd);
    _exit(0);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether a child may take a computer name of its own here; why not, or empty.
std::string computer_names_unavailable(const std::string& uid_map, const std::string& gid_map) {
    const pid_t pid = fork();
    if (pid == 0) _exit(own_computer_name("CAJA-PRUEBA", uid_map, gid_map) ? 0 : 1);
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid) return "cannot start a process";
    if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) return {};
    return "this machine lets no process have a host name of its own (UTS namespaces)";
}

class Workstations : public ::testing::Test {
protected:
    fs::path dir_;
    const std::string uid_map_ = std::to_string(getuid()) + " " + std::to_string(getuid()) + " 1";
    const std::string gid_map_ = std::to_string(getgid()) + " " + std::to_string(getgid()) + " 1";

    void SetUp() override {
        if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        MOLTRA_REQUIRE_FIREBIRD();
        if (const std::string why = computer_names_unavailable(uid_map_, gid_map_); !why.empty()) GTEST_SKIP() << why;
        dir_ = fs::temp_directory_path() / ("moltra_workstations_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
};

TEST_F(Workstations, EightAtOnceLoseNoSaveGiveNoNumberTwiceAndShowEveryFailure) {
    FirebirdTempDb shared(host::create_demo_database);
    const long long first_free =
        shared.connection().first_row("SELECT COALESCE(MAX(ID_CLIENTE), 0) + 1 FROM Clientes").at(0).integer();
    db::close_thread_connection();

    std::ofstream(file("zonas.txt")) << kZoneScript;
    std::vector<Station> stations(kStations);
    for (int n = 1; n <= kStations; ++n) {
        Station& s = stations[n - 1];
        s.number = n;
        s.status_file = file("status-" + std::to_string(n));
        auto add = [&](std::vector<std::string> words, const std::string& name, int client) {
            words.insert(words.begin(), moltra_program());
            for (const std::string& w : {std::string("--db"), shared.url(), std::string("--user"), std::to_string(n)})
                words.push_back(w);
            s.calls.push_back({std::move(words), file(name + ".json"), file(name + ".err"), client, {}});
        };
        const std::string tag = "p" + std::to_string(n);
        // The clients first: started together, the workstations save their first ones together.
        for (int k = 1; k <= kClientsEach; ++k) {
            const std::string name = tag + "-cliente" + std::to_string(k);
            std::ofstream(file(name + ".txt")) << client_script(n, k);
            add({"call", "CLIENTES:FICHA:RED:NUEVO@F", "--script", file(name + ".txt")}, name, k);
        }
        add({"call", "TAB_ZONAS:ELEGIRCONTAG@F", "--request", "4", "--script", file("zonas.txt")}, tag + "-zonas", 0);
    }
    // Everything a child needs is made before fork: afterwards it only makes system calls.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (!v.starts_with("MOLTRA_FIREBIRD_USER=") && !v.starts_with("MOLTRA_FIREBIRD_PASSWORD=")) env.emplace_back(v);
    }
    env.push_back("MOLTRA_FIREBIRD_SETTINGS=" + FirebirdTempDb::login_file());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> names;
    for (Station& s : stations) {
        names.push_back(station_name(s.number));
        for (Call& call : s.calls) {
            for (std::string& w : call.words) call.argv.push_back(w.data());
            call.argv.push_back(nullptr);
        }
    }

    const auto started = std::chrono::steady_clock::now();
    for (Station& s : stations) {
        s.pid = fork();
        if (s.pid == 0) run_station(s, names[s.number - 1], envp.data(), uid_map_, gid_map_);
        EXPECT_GT(s.pid, 0) << "cannot start " << names[s.number - 1];
    }
    for (Station& s : stations) {
        if (s.pid <= 0) continue;
        int wstatus = 0;
        while (waitpid(s.pid, &wstatus, WNOHANG) != s.pid) {
            if (std::chrono::steady_clock::now() - started > kWholeRun) {
                kill(-s.pid, SIGKILL);
                waitpid(s.pid, &wstatus, 0);
                ADD_FAILURE() << names[s.number - 1] << " did not end in time";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << names[s.number - 1] << ": " << wstatus;
    }

    // Every run ended as its script said: no box, no error event, exit status 0.
    std::map<long long, std::pair<int, int>> saved;   // client number → station, client
    for (const Station& s : stations) {
        const std::string statuses = slurp(s.status_file);
        ASSERT_EQ(statuses.size(), s.calls.size()) << names[s.number - 1];
        for (std::size_t i = 0; i < s.calls.size(); ++i) {
            const Call& call = s.calls[i];
            const std::string out = slurp(call.out);
            SCOPED_TRACE(names[s.number - 1] + " " + call.words[2] + ": " + slurp(call.err) + out);
            EXPECT_EQ(static_cast<unsigned char>(statuses[i]), 0);
            const json t = json::parse(out, nullptr, false);
            ASSERT_FALSE(t.is_discarded());
            EXPECT_EQ(t.value("response", -1), 1);
            for (const json& e : t.at("events")) EXPECT_NE(e.at("kind"), "error");
            for (const json& e : t.at("events")) EXPECT_NE(e.at("kind"), "message");
            if (call.client == 0) {
                EXPECT_EQ(t.at("tags"), json::parse(R"([{"set": 260, "store": ":POSM", "count": 2, "keys": ["N", "N01"]}])"));
                continue;
            }
            const long long id = std::stoll(t.at("buffers").at("CLI:ID_CLIENTE").get<std::string>());
            EXPECT_TRUE(saved.emplace(id, std::pair{s.number, call.client}).second) << "client number " << id << " twice";
        }
    }

    // In the database: every save once, under the numbers that followed the highest, each with its
    // locality and all its lines.
    db::Connection& c = shared.connection();
    ASSERT_EQ(c.first_row("SELECT COUNT(*) FROM Clientes WHERE ID_CLIENTE >= ?", {std::int64_t{first_free}}).at(0).integer(),
              kStations * kClientsEach);
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(kStations * kClientsEach));
    EXPECT_EQ(saved.begin()->first, first_free);
    EXPECT_EQ(saved.rbegin()->first, first_free + kStations * kClientsEach - 1);
    for (const auto& [id, who] : saved) {
        const auto [station, client] = who;
        SCOPED_TRACE("client " + std::to_string(id));
        EXPECT_EQ(rows_text("SELECT RAZON_SOCIAL, EMAIL, ID_LOCALIDAD FROM Clientes WHERE ID_CLIENTE = ?", {std::int64_t{id}}),
                  client_name(station, client) + " " + email(0, station, client) + " " + kPickedLocality);
        std::string lines;
        for (int line = 1; line <= kEmailsEach; ++line) lines += (line > 1 ? " | " : "") + email(line, station, client);
        EXPECT_EQ(rows_text("SELECT EMAIL FROM Clientes_Mails WHERE ID_CLIENTE = ? ORDER BY ITEM", {std::int64_t{id}}),
                  lines);
    }
    // Each window each workstation opened is audited under its computer and its user, and closed:
    // the zone picker, and per client the form and the locality picker.
    std::string audit;
    for (int n = 1; n <= kStations; ++n)
        audit += (n > 1 ? " | " : "") + names[n - 1] + " " + std::to_string(n) + " " +
                 std::to_string(1 + 2 * kClientsEach) + " " + std::to_string(1 + 2 * kClientsEach);
    EXPECT_EQ(rows_text("SELECT PC, ID_USUARIO, COUNT(*), COUNT(FECHA_EGRESO) FROM SEG_AUDITORIA GROUP BY PC, ID_USUARIO "
                        "ORDER BY PC"),
              audit);
}

// A save that meets another workstation's save for longer than the lock time-out fails before it
// writes anything: the form says so and stays open, and the run's exit status tells of the fault.
TEST_F(Workstations, ASaveThatWaitsPastTheLockTimeOutSaysSoAndStoresNothing) {
    FirebirdTempDb shared(host::create_demo_database);
    db::Connection& other = shared.connection();
    other.execute("UPDATE xParametros SET VALOR_INTEGER = 1 WHERE ID_PARAMETRO = 'LockTimeOut'");
    const std::string clients = rows_text("SELECT COUNT(*), MAX(ID_CLIENTE) FROM Clientes");
    std::ofstream(file("nuevo.txt")) << "press ?Radio:Humana\ntype ?CLI:APELLIDO \"Espera\"\ntype ?CLI:NOMBRE \"Larga\"\npress ?Aceptar\n"
                                        "answer 1\npress ?Cancelar\nanswer \"Sí\"\n";
    setenv("MOLTRA_FIREBIRD_SETTINGS", FirebirdTempDb::login_file().c_str(), 1);
    other.begin();   // another workstation's save, under way
    other.execute("UPDATE Clientes SET OBSERVACION = 'ocupado' WHERE ID_CLIENTE = 1");
    const ShellRun r = run_moltra({"call", "CLIENTES:FICHA:RED:NUEVO@F", "--db", shared.url(), "--script", file("nuevo.txt")});
    other.rollback();
    EXPECT_EQ(r.status, 1) << r.err << r.out;
    const json t = json::parse(r.out, nullptr, false);
    ASSERT_FALSE(t.is_discarded()) << r.out;
    bool told = false;
    for (const json& e : t.at("events"))
        if (e.at("kind") == "message") {
            const std::string text = e.at("text");
            told |= text.starts_with("No se pudo grabar el registro.|") && text.find("lock") != std::string::npos;
        }
    EXPECT_TRUE(told) << r.out;
    EXPECT_EQ(t.at("response"), 2);
    EXPECT_NE(r.err.find("lock"), std::string::npos) << r.err;
    EXPECT_EQ(rows_text("SELECT COUNT(*), MAX(ID_CLIENTE) FROM Clientes"), clients);
}

// ---- First runs on an empty database ----

// Runs the calls at once, each a moltra process with the environment env, each ended after
// `seconds`; the statuses and outputs, in the calls' order.
std::vector<ShellRun> run_together(const std::vector<std::vector<std::string>>& calls, const std::vector<std::string>& env,
                                   const fs::path& dir, unsigned seconds) {
    // Everything a child needs is made before fork: afterwards it only makes system calls.
    std::vector<std::vector<std::string>> words;
    std::vector<std::vector<char*>> argvs;
    std::vector<std::string> outs, errs;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        words.push_back(calls[i]);
        words.back().insert(words.back().begin(), moltra_program());
        outs.push_back((dir / ("run" + std::to_string(i) + ".out")).string());
        errs.push_back((dir / ("run" + std::to_string(i) + ".err")).string());
    }
    for (auto& w : words) {
        argvs.emplace_back();
        for (std::string& word : w) argvs.back().push_back(word.data());
        argvs.back().push_back(nullptr);
    }
    std::vector<std::string> env_copy = env;
    std::vector<char*> envp;
    for (std::string& e : env_copy) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<pid_t> pids;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open(outs[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errs[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0) _exit(127);
            dup2(out, 1);
            dup2(err, 2);
            raise(SIGSTOP);   // until every run is ready: then they start together
            alarm(seconds);   // kept across exec
            execve(argvs[i][0], argvs[i].data(), envp.data());
            _exit(127);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int wstatus = 0;
        if (pid > 0) waitpid(pid, &wstatus, WUNTRACED);
    }
    for (pid_t pid : pids)
        if (pid > 0) kill(pid, SIGCONT);
    std::vector<ShellRun> runs(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        int wstatus = 0;
        if (pids[i] > 0 && waitpid(pids[i], &wstatus, 0) == pids[i] && WIFEXITED(wstatus))
            runs[i].status = WEXITSTATUS(wstatus);
        runs[i].out = slurp(outs[i]);
        runs[i].err = slurp(errs[i]);
    }
    return runs;
}

// The environment of the test, the server's login through its settings file.
std::vector<std::string> call_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (!v.starts_with("MOLTRA_FIREBIRD_USER=") && !v.starts_with("MOLTRA_FIREBIRD_PASSWORD=") &&
            !v.starts_with("MOLTRA_FIREBIRD_SETTINGS="))
            env.emplace_back(v);
    }
    if (testing_firebird::unavailable().empty())
        env.push_back("MOLTRA_FIREBIRD_SETTINGS=" + FirebirdTempDb::login_file());
    return env;
}

enum class Kind { File, Server };

class FirstRuns : public ::testing::TestWithParam<Kind> {
protected:
    fs::path dir_;
    std::unique_ptr<FirebirdTempDb> server_;
    std::string db_;   // as --db takes it

    void SetUp() override {
        if (moltra_program().empty()) GTEST_SKIP() << "MOLTRA_BIN is set by CTest";
        dir_ = fs::temp_directory_path() / ("moltra_first_runs_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        if (GetParam() == Kind::Server) {
            MOLTRA_REQUIRE_FIREBIRD();
            server_ = std::make_unique<FirebirdTempDb>();   // empty: no table yet
            db_ = server_->url();
        } else {
            db_ = (dir_ / "nueva.db").string();   // not there yet
        }
    }
    void TearDown() override {
        db::close_thread_connection();
        server_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The database as the test reads it.
    void use_database() {
        if (server_) return;
        db::Settings s;
        s.sqlite_path = db_;
        db::configure(s);
    }
};

// Each round: eight runs at once writing the same parameter, each its own value. The first round
// finds the database without a table, the second writes another new parameter, the third the
// first one again (named in other capitals: the same parameter).
TEST_P(FirstRuns, EightAtOnceMakeTheSchemaOnceAndEachWritesTheParameter) {
    for (const std::string parameter : {"Puesto_Ultimo", "Puesto_Otro", "PUESTO_ULTIMO"}) {
        SCOPED_TRACE(parameter);
        std::vector<std::vector<std::string>> calls;
        std::set<std::string> values;
        for (int n = 1; n <= kStations; ++n) {
            values.insert(station_name(n));
            calls.push_back({"call", "IGUALAR:SIGNO@Fsd", "-1", "5.5", "--db", db_, "--param",
                             parameter + "=" + station_name(n)});
        }
        for (const ShellRun& r : run_together(calls, call_environment(), dir_, kFirstRunSeconds)) {
            EXPECT_EQ(r.status, 0) << r.err << r.out;
            EXPECT_NE(r.out.find("\"result\": -5.5"), std::string::npos) << r.out;
        }
        use_database();
        db::Connection& c = db::thread_connection();
        const db::Row row = c.first_row(
            "SELECT COUNT(*), MAX(TIPO), MAX(VALOR_STRING) FROM xParametros WHERE ID_PARAMETRO = ?", {parameter});
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(row[0].integer(), 1);
        EXPECT_EQ(row[1].text(), "STRING");
        EXPECT_TRUE(values.contains(row[2].text())) << row[2].text();
    }
    // Every declared table once, and nothing left half made.
    std::size_t declared = 0;
    for (const datos::TableDef* t : datos::all_tables()) declared += t->alias_of() ? 0 : 1;
    db::Connection& c = db::thread_connection();
    const long long tables =
        c.first_row(server_ ? "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                              "AND RDB$RELATION_NAME NOT IN ('MOLTRA_SAVE_TURN', 'MOLTRA_SCHEMA')"
                            : "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")
            .at(0)
            .integer();
    EXPECT_EQ(tables, static_cast<long long>(declared));
}

// The frame's first openings: eight connections at once on the empty database put the demo rows
// in once.
TEST_P(FirstRuns, EightOpeningsAtOnceSeedTheDemoDataOnce) {
    db::Settings s;
    if (server_) {
        s = server_->settings();
    } else {
        s.sqlite_path = db_;
    }
    s.on_create = host::create_demo_database;
    std::vector<std::string> failures(kStations);
    std::vector<std::thread> openings;
    for (int n = 0; n < kStations; ++n)
        openings.emplace_back([&, n] {
            try {
                db::open(s).reset();
            } catch (const std::exception& e) {
                failures[static_cast<std::size_t>(n)] = e.what();
            }
        });
    for (std::thread& t : openings) t.join();
    for (const std::string& why : failures) EXPECT_EQ(why, "");
    use_database();
    db::Connection& c = db::thread_connection();
    for (const host::SeedTable& seeded : host::demo_data()) {
        const datos::TableDef* table = datos::find_table(seeded.table);
        if (!table || table->alias_of()) continue;
        EXPECT_EQ(c.first_row("SELECT COUNT(*) FROM " + table->sql_name()).at(0).integer(),
                  static_cast<long long>(seeded.rows.size()))
            << seeded.table;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, FirstRuns, ::testing::Values(Kind::File, Kind::Server),
                         [](const ::testing::TestParamInfo<Kind>& i) {
                             return i.param == Kind::File ? std::string("EmbeddedFile") : std::string("Server");
                         });

}  // namespace
