#pragma once
namespace sw::rt {

// Commands that queue input for the input system (input_system.h):
//   touch ID X Y PHASE        one touch event (PHASE: began, moved, stationary, ended, cancelled),
//                             seen at the next frame
//   drag X1 Y1 X2 Y2 FRAMES   one finger down at (X1, Y1), moved in FRAMES equal steps to
//                             (X2, Y2), lifted there; runs the FRAMES + 2 frames
//   key NAME down|up          a key, seen at the next frame
// and the globals Screen.width and Screen.height.
void registerInputConsole();

}  // namespace sw::rt
