// Preloaded into a program by the start-up benchmark: counts the allocations made before `main`
// (the loader's, the libraries' static initialisers') and writes "allocations bytes" to the file
// MOLTRA_START_UP_COUNT names as `main` begins.
#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
}

namespace {

std::atomic<long> allocations{0};
std::atomic<long> bytes{0};

void count(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(static_cast<long>(n), std::memory_order_relaxed);
}

using Main = int (*)(int, char**, char**);
Main real_main = nullptr;

int counted_main(int argc, char** argv, char** env) {
    const long n = allocations.load(), b = bytes.load();
    if (const char* path = std::getenv("MOLTRA_START_UP_COUNT")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%ld %ld\n", n, b);
            std::fclose(f);
        }
    }
    return real_main(argc, argv, env);
}

}  // namespace

extern "C" {

void* malloc(std::size_t n) {
    count(n);
    return __libc_malloc(n);
}

void* calloc(std::size_t k, std::size_t n) {
    count(k * n);
    return __libc_calloc(k, n);
}

void* realloc(void* p, std::size_t n) {
    if (!p) count(n);
    return __libc_realloc(p, n);
}

using StartMain = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);

int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(), void (*rtld_fini)(),
                      void* stack_end) {
    real_main = main;
    auto next = reinterpret_cast<StartMain>(dlsym(RTLD_NEXT, "__libc_start_main"));
    return next(counted_main, argc, argv, init, fini, rtld_fini, stack_end);
}
}
