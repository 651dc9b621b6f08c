// velidx: the index builder.
int main() { return 0; }
