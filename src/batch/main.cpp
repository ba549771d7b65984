#include <cstdio>

int main() {
  std::fputs("usage: tabrix-batch --missing TEXT [--transpose] [--example] [--params FILE] "
             "[--yes] [--run] DATAFILE\n",
             stderr);
  return 2;
}
