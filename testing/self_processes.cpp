/*
 * Prepares argument and environment arrays, forks one child per environment to run this same
 * executable, then waits for the children in starting order.
 */
#include "testing/self_processes.h"

#include <sys/wait.h>
#include <unistd.h>

std::vector<int> run_self_in_processes(const std::string& filter, std::vector<std::vector<std::string>> environments,
                                       unsigned seconds) {
    std::string name = "test-station", all = "--gtest_also_run_disabled_tests", only = "--gtest_filter=" + filter;
    char self[] = "/proc/self/exe";
    char* argv[] = {name.data(), all.data(), only.data(), nullptr};
    std::vector<std::vector<char*>> envps;
    for (auto& env : environments) {
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        envps.push_back(std::move(envp));
    }
    std::vector<pid_t> children;
    for (auto& envp : envps) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The alarm lasts through execve, and a child it kills has not exited by itself, so
            // its status becomes -1.
            alarm(seconds);   // bounded whatever happens
            execve(self, argv, envp.data());
            _exit(127);
        }
        children.push_back(pid);
    }
    std::vector<int> statuses;
    for (pid_t pid : children) {
        int status = 0;
        // A failed fork left -1 here; the pid > 0 test keeps waitpid from taking it as "any
        // child".
        statuses.push_back(pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}
