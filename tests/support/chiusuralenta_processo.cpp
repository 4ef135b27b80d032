// Stands in for a run in the tests of the kill helpers: writes "avvio", works
// for the milliseconds of its first argument, writes "fine", then takes the
// milliseconds of its second argument to close before it exits, as a program
// that closes its company file and its libraries does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    std::puts("avvio");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[1])));
    std::puts("fine");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
}
