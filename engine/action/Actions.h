#pragma once

// Everything game code needs to build and run actions.
#include "engine/action/Action.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/Ease.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
