#pragma once
// Where a text box lies once it takes the size of its text, along one side of
// its board (a spread, a cover board) in fractions of that side: 0 .. 1 is
// the board.

// One side of a box: where it starts and how long it is.
struct TBoxSpan {
  double Start = 0;
  double Size = 0;
};

// The span AStart, ASize takes the length ANewSize with the point at AAnchor
// of its length kept (0 its start, 0.5 its centre, 1 its end). It is never
// longer than the board (a span already longer keeps its length at most), and
// an end that would leave the board brings it back toward the inside: it
// reaches no further out than the board or, where it already lay outside,
// than it did.
TBoxSpan GrowBoxSpan(double AStart, double ASize, double ANewSize, double AAnchor);
