#pragma once
// What giving a card payment back on the terminal came to.

namespace vel {

// notTerminal: the order was not paid on a card terminal (nothing to give
// back there); done: the money went back (or had already); declined and
// unknown: it has not, and the card tab's retry finishes it.
enum class CardReversalOutcome { notTerminal, done, declined, unknown };

}  // namespace vel
