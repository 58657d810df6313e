// Asking the terminal about ambiguous-width characters once for a run of programs: qx asks when
// it starts and hands the answer to every launcher it starts (and so to the editor) as
// QX_AMBIGUOUS, so that no later start waits for the terminal again.
#pragma once

// Without a terminal on standard input and output, or with QX_AMBIGUOUS already wide or narrow
// (the user's own choice), nothing is asked or set. Otherwise the terminal is asked on its
// alternate screen, with echo and line mode off for the moment, and given back as it was; the
// answer goes into QX_AMBIGUOUS. Keys typed during the question are not kept.
void HandAmbiguousWidthOn();
