/*
 * Gives each thread its own hand-back records, blank at first.
 */
#include "outside/datos/gcol.h"

thread_local GcolRecords GCOL;
