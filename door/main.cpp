// velmor: the Top Ten door.
int main() { return 0; }
