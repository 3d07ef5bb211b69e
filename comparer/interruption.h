// Ctrl-C, a hang-up or a termination request stop the checker cleanly: its
// children run in process groups of their own, which the terminal's signals
// do not reach, so the checker must stop them itself before it ends.
#pragma once

// Effects: from now on SIGINT, SIGTERM and SIGHUP are noted and make
// descripteur_d_interruption() readable, for every thread's wait to see.
// Returns: false when the descriptor could not be made.
bool intercepter_interruptions();

// Returns: the descriptor that becomes readable once a signal is noted,
// or -1 before intercepter_interruptions.
int descripteur_d_interruption() noexcept;

// Returns: the first signal noted, or 0.
int signal_note() noexcept;

// Effects: ends the program by the signal noted, as it would have without
// interception, so that its parent sees why it ended.
[[noreturn]] void finir_par_le_signal_note();
