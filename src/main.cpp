#include <string>

#include "game/app/CGameApp.h"

// The command line as one text, the words joined by single blanks.
int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    return Lark::RunGame(commandLine);
}
