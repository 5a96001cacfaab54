// Search indexes of blocks used as tables: a block that find and select search again and again
// gets a hash index from its values to their positions, so a search costs about one comparison
// instead of a scan. The index answers exactly as the scan would (the first match at or after a
// position, records of a /skip size, case folded or not): its hash puts together every two values
// the search could find equal, and each candidate is still compared. Every edit of a block
// reports here (series.h): an append extends the index, a cell overwritten moves its entry, any
// other edit drops it. Texts are hashed by their contents, so a text held in a table is marked
// and an edit of it makes the indexes of texts hash again.
#pragma once
#include <cstdint>

#include "core/value.h"

struct Series;

// The first position p of the block s at or after `from` and before `from + limit`, with
// (p - from) a multiple of skip, whose value the search finds equal to v; -1 when there is none.
// -2 when the block has no index (yet): the caller scans.
int32_t TableFind(Series* s, const Value& v, int32_t from, int32_t limit, int32_t skip, bool caseSensitive);

// Whether a search for this value can use an index (datatypes and blocks search otherwise).
bool TableSearchable(const Value& v);
