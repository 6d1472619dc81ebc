#include <cstdio>
int main() { std::puts("picaro-cli"); return 0; }
