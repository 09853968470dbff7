#include <cstdio>

int main() {
    std::puts("brasshold");
    return 0;
}
