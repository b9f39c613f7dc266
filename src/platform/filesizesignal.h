// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A process over its file-size limit (ulimit -f) is killed by SIGXFSZ at the
// write that crosses it, which would end the program in the middle of a save.
namespace solvano {

// Makes SIGXFSZ ignored, so that such a write fails with EFBIG instead and
// the save reports it ("the disk is full or the file would be too large").
// Called once at start. Programs started from this process inherit the
// ignored signal.
void ignoreFileSizeSignal();

} // namespace solvano
