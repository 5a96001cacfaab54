// Contexts: newest-first lookup ignoring case, the hash index, frame truncation, lookup caches.
#include <gtest/gtest.h>

#include "core/context.h"
#include "helpers.h"

namespace {
Value Int(int64_t n) {
  Value v;
  MakeInteger(&v, n);
  return v;
}
}  // namespace

TEST(Context, NewestFirstIgnoringCase) {
  for (int size : {2, 40}) {  // small contexts are scanned, large ones indexed
    Context* c = NewContext(nullptr, 4);
    for (int i = 0; i < size; ++i) ContextAppend(c, Intern("filler" + std::to_string(i)), Int(i));
    ContextAppend(c, Intern("Name"), Int(1));
    ContextAppend(c, Intern("NAME"), Int(2));
    ASSERT_NE(ContextFind(c, Intern("name")), nullptr);
    EXPECT_EQ(ContextFind(c, Intern("name"))->integer, 2);
    EXPECT_EQ(ContextFind(c, Intern("filler0"))->integer, 0);
    EXPECT_EQ(ContextFind(c, Intern("absent")), nullptr);
    ContextTruncate(c, c->count - 1);  // dropping the newest brings the older one back
    EXPECT_EQ(ContextFind(c, Intern("name"))->integer, 1);
    ContextSet(c, Intern("nAmE"), Int(3));
    EXPECT_EQ(ContextFind(c, Intern("Name"))->integer, 3);
    EXPECT_EQ(c->names[c->count - 1], Intern("Name"));  // the entry keeps its own spelling
  }
}

TEST(Context, ChainLookupAndCacheInvalidation) {
  Context* root = NewContext(nullptr);
  Context* mid = NewContext(root);
  Context* leaf = NewContext(mid);
  ContextAppend(root, Intern("w"), Int(1));
  Value word;
  MakeWord(&word, T_WORD, "w");
  BindWordCell(&word, leaf);
  ASSERT_NE(LookupWord(&word), nullptr);
  EXPECT_EQ(LookupWord(&word)->integer, 1);
  EXPECT_EQ(LookupWord(&word)->integer, 1);  // from the cache
  // A later entry of the name nearer the start of the walk must be found, cache or not.
  ContextAppend(mid, Intern("W"), Int(2));
  EXPECT_EQ(LookupWord(&word)->integer, 2);
  for (int i = 0; i < 100; ++i) ContextAppend(mid, Intern("grow" + std::to_string(i)), Int(i));
  EXPECT_EQ(LookupWord(&word)->integer, 2);  // the values moved when mid grew
  ContextAppend(leaf, Intern("w"), Int(3));
  EXPECT_EQ(LookupWord(&word)->integer, 3);
  ContextTruncate(leaf, 0);
  EXPECT_EQ(LookupWord(&word)->integer, 2);
  // The same cell looked up from another start context.
  Value unbound;
  MakeWord(&unbound, T_WORD, "w");
  Context* saved = g_current;
  g_current = root;
  EXPECT_EQ(LookupWord(&unbound)->integer, 1);
  g_current = mid;
  EXPECT_EQ(LookupWord(&unbound)->integer, 2);
  g_current = saved;
}

TEST(Context, BindingWalks) {
  Context* c = NewContext(nullptr);
  ContextAppend(c, Intern("known"), Int(1));
  Value block;
  LoadText(&block, "known other [known (other) a/known] 'known /known known:");
  BindKnown(block, c);
  Series* s = block.series;
  EXPECT_EQ(s->cells[0].word.binding, c);
  EXPECT_EQ(s->cells[1].word.binding, nullptr);
  Series* inner = s->cells[2].series;
  EXPECT_EQ(inner->cells[0].word.binding, c);
  EXPECT_EQ(inner->cells[1].series->cells[0].word.binding, nullptr);
  EXPECT_EQ(inner->cells[2].series->cells[1].word.binding, c);  // inside a path
  EXPECT_EQ(s->cells[3].word.binding, nullptr);                  // lit-words are left alone
  EXPECT_EQ(s->cells[4].word.binding, nullptr);                  // and refinements
  EXPECT_EQ(s->cells[5].word.binding, c);                        // set-words are bound
  BindAll(block, c);
  EXPECT_EQ(s->cells[1].word.binding, c);
  Context* spec = NewContext(nullptr);
  Value specBlock;
  LoadText(&specBlock, "a: 1 [b a c]");
  BindSpec(specBlock, spec);
  Series* nested = specBlock.series->cells[2].series;
  EXPECT_EQ(nested->cells[1].word.binding, spec);  // named by a top-level set-word
  EXPECT_EQ(nested->cells[0].word.binding, nullptr);
}
