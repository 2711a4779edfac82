// The moltra program.
#include <cstdio>

int main() {
    std::puts("usage: moltra exports | moltra call EXPORT [ARG...] [--db FILE]");
    return 0;
}
