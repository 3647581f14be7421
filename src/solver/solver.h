// SPDX-License-Identifier: MIT
#pragma once
#include "../../tools/sim/solver.h"
