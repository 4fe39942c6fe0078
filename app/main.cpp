/*
 * Runs the stand-alone game and passes its status to the system.
 */
#include "app/StandAlone.h"

int main() {
    return quarlen::run_stand_alone();
}
