// Datatypes of values: type? and the type predicates.
#include "core/context.h"
#include "eval/function.h"
#include "eval/natives.h"

// A port is an object whose context holds __port with a true value.
bool IsPortObject(const Value& v) {
  // Only objects can be ports, so every other type is answered before any lookup is made.
  if (v.type != T_OBJECT) return false;
  Value* flag = ContextFind(v.object, Intern("__port"));
  // The flag must be a logic value with a nonzero integer; a missing __port, or one holding false
  // or a value of another type, leaves a plain object.
  return flag && flag->type == T_LOGIC && flag->integer;
}

Value* N_type_q(Value* result, Value* args, int) {
  // A flagged object reports port rather than object, while object? below still answers true for
  // it because its stored type is T_OBJECT.
  return MakeDatatype(result, IsPortObject(args[0]) ? int(T_PORT) : int(args[0].type));
}

// Each predicate reads the argument's type into t; the void cast keeps tests that never use t,
// such as port? and event?, free of unused-variable warnings.
#define TYPE_PREDICATE(fn, test)                      \
  Value* fn(Value* result, Value* args, int) {        \
    int t = args[0].type;                             \
    (void)t;                                          \
    return MakeLogic(result, (test));                 \
  }

// Several predicates share a type: hash? and list? answer true for every block, symbol? for every
// word, and function? for both functions and natives, while op? also needs the native's infix flag
// and event? is false for any argument.
TYPE_PREDICATE(N_none_q, t == T_NONE)
TYPE_PREDICATE(N_unset_q, t == T_UNSET)
TYPE_PREDICATE(N_logic_q, t == T_LOGIC)
TYPE_PREDICATE(N_integer_q, t == T_INTEGER)
TYPE_PREDICATE(N_decimal_q, t == T_DECIMAL)
TYPE_PREDICATE(N_char_q, t == T_CHAR)
TYPE_PREDICATE(N_tuple_q, t == T_TUPLE)
TYPE_PREDICATE(N_pair_q, t == T_PAIR)
TYPE_PREDICATE(N_string_q, t == T_STRING)
TYPE_PREDICATE(N_binary_q, t == T_BINARY)
TYPE_PREDICATE(N_block_q, t == T_BLOCK)
TYPE_PREDICATE(N_hash_q, t == T_BLOCK)
TYPE_PREDICATE(N_list_q, t == T_BLOCK)
TYPE_PREDICATE(N_word_q, t == T_WORD)
TYPE_PREDICATE(N_symbol_q, t == T_WORD)
TYPE_PREDICATE(N_set_word_q, t == T_SET_WORD)
TYPE_PREDICATE(N_get_word_q, t == T_GET_WORD)
TYPE_PREDICATE(N_lit_word_q, t == T_LIT_WORD)
TYPE_PREDICATE(N_refinement_q, t == T_REFINEMENT)
TYPE_PREDICATE(N_paren_q, t == T_PAREN)
TYPE_PREDICATE(N_path_q, t == T_PATH)
TYPE_PREDICATE(N_file_q, t == T_FILE)
TYPE_PREDICATE(N_url_q, t == T_URL)
TYPE_PREDICATE(N_email_q, t == T_EMAIL)
TYPE_PREDICATE(N_issue_q, t == T_ISSUE)
TYPE_PREDICATE(N_tag_q, t == T_TAG)
TYPE_PREDICATE(N_object_q, t == T_OBJECT)
TYPE_PREDICATE(N_native_q, t == T_NATIVE)
TYPE_PREDICATE(N_datatype_q, t == T_DATATYPE)
TYPE_PREDICATE(N_error_q, t == T_ERROR)
TYPE_PREDICATE(N_time_q, t == T_TIME)
TYPE_PREDICATE(N_date_q, t == T_DATE)
TYPE_PREDICATE(N_money_q, t == T_MONEY)
TYPE_PREDICATE(N_image_q, t == T_IMAGE)
TYPE_PREDICATE(N_vector_q, t == T_VECTOR)
TYPE_PREDICATE(N_bitset_q, t == T_BITSET)
TYPE_PREDICATE(N_set_path_q, t == T_SET_PATH)
TYPE_PREDICATE(N_get_path_q, t == T_GET_PATH)
TYPE_PREDICATE(N_lit_path_q, t == T_LIT_PATH)
TYPE_PREDICATE(N_any_word_q, IsAnyWord(t))
TYPE_PREDICATE(N_any_path_q, IsAnyPath(t))
TYPE_PREDICATE(N_any_string_q, IsAnyString(t))
TYPE_PREDICATE(N_any_block_q, IsAnyBlock(t))
TYPE_PREDICATE(N_any_function_q, IsAnyFunction(t))
TYPE_PREDICATE(N_series_q, IsSeriesType(t))
TYPE_PREDICATE(N_number_q, IsNumber(t))
TYPE_PREDICATE(N_function_q, t == T_FUNCTION || t == T_NATIVE)
TYPE_PREDICATE(N_op_q, t == T_NATIVE && args[0].func->isInfix)
TYPE_PREDICATE(N_port_q, IsPortObject(args[0]))
TYPE_PREDICATE(N_event_q, false)
