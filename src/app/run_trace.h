// ZORVANE_TRACE: a frame-by-frame trace of recorded and replayed runs (run_trace.cpp).
#pragma once

void InstallRunTrace();
