// Warshall's algorithm on bit matrices: for each k, every row that holds k absorbs
// row k, so after step k a row holds every vertex reachable through 0..k.
#include "warshall.h"

void transitive_closure(bitword *R, int n) {
  int rowsize = words_for(n);
  for (int k = 0; k < n; ++k) {
    const bitword *row_k = R + k * rowsize;
    for (int i = 0; i < n; ++i) {
      bitword *row_i = R + i * rowsize;
      if (test_bit(row_i, k)) or_into(row_i, row_k, rowsize);
    }
  }
}

void reflexive_transitive_closure(bitword *R, int n) {
  transitive_closure(R, n);
  int rowsize = words_for(n);
  for (int i = 0; i < n; ++i) set_bit(R + i * rowsize, i);
}
