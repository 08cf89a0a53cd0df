#include "RecodeCommand.h"

int main(int argc, char* argv[]) { return RunRecodeCommand(argc, argv); }
