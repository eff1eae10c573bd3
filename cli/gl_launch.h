#pragma once
// The 3D commands (window, shot) live in stuntway-gl, beside the program, so that the headless
// program does not load SDL, OpenGL and their sixty-odd libraries at every start.

// Whether this command line is one of them.
bool isGlCommand(int argc, char** argv);
// Replaces this process with stuntway-gl on the same arguments; returns (2, with the reason on
// standard error) only when that cannot be done.
int runGlHost(int argc, char** argv);
