// qc/python.exe of the stand-in installation: the quality-check runtime. The stand-in engine does its
// checks itself, so this program only answers that it is present.
#include <cstdio>

int main()
{
    std::puts ("orvex-standin qc");
    return 0;
}
