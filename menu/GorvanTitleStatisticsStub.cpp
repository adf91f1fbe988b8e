// Stands in for the statistics panel until it lands; remove this file with that change.
#include "menu/GorvanTitle.h"

qe::Node* GorvanTitle::createStatisticsMenu() { return nullptr; }

void GorvanTitle::closeStatistics() {}
