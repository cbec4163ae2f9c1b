// The device back key, taken once per frame: the first page or dialog that acts
// on it consumes it, so one press never moves through two pages.
#pragma once

bool TakeBackKey();
