// Entry point placeholder until the program lands.
int main() { return 2; }
