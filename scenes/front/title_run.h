// What the title creates around itself: the fade, the score beside the
// title background, and the tasks of a new run.
#pragma once
#include <cstdint>

// True when the fade task exists and is black.
bool FadeIsBlack();
// The fade-out started by a confirmed choice.
void CreateFadeOut();
// The score task that lives beside the title background.
void CreateTitleScore();
// Creates the tasks of a run starting at stage digit d (1-7, 8 the bonus
// stage; anything else stage 1), in the order the run needs them.
void StartRun(int32_t d);
