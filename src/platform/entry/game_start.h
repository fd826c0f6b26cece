#pragma once
// The process's entry point belongs to the platform (on Android, SDL's activity calls it on a
// thread of its own); the game supplies the function it hands the command line to.

namespace bloc {

// Called once, on the thread that runs the game, with the command line as the system gave it
// (the program's name first). What it returns is the process's exit status.
int startGame(int argc, char** argv);

}  // namespace bloc
