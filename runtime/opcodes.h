/* The instruction set: the one list of opcodes, in opcode order (0..122).
 *
 * OPCODE(name, operands) with the operand layout after the opcode byte
 * (all little-endian, unaligned):
 *   NONE     nothing
 *   U8       an unsigned byte
 *   S16      a signed 16-bit constant
 *   U16      an unsigned 16-bit number (a global slot)
 *   PRIM     an unsigned 16-bit primitive number
 *   OFS      a signed 16-bit jump offset, relative to the offset field itself
 *   OFS_OFS  two jump offsets, each relative to its own field
 *   U8_OFS   an unsigned byte (a tag), then a jump offset
 *   U8_PRIM  an unsigned byte (the argument count), then a primitive number
 *   U32      a 32-bit word (a block header)
 *   TABLE    a count byte n, then n signed 16-bit entries relative to the
 *            first entry
 * The interpreter's jump table, the assembler, the disassembler and the tests
 * take their names and operand formats from this list. */
#ifndef VESK_OPCODES_H
#define VESK_OPCODES_H

#define OPCODES(OPCODE) \
  OPCODE(CONST_U8,              U8      ) /*   0 */ \
  OPCODE(CONST_S16,             S16     ) /*   1 */ \
  OPCODE(GLOBAL_GET,            U16     ) /*   2 */ \
  OPCODE(GLOBAL_SET,            U16     ) /*   3 */ \
  OPCODE(MAKE_CLOSURE,          OFS     ) /*   4 */ \
  OPCODE(JUMP_TABLE,            TABLE   ) /*   5 */ \
  OPCODE(JUMP,                  OFS     ) /*   6 */ \
  OPCODE(JUMP_IF_TRUE,          OFS     ) /*   7 */ \
  OPCODE(JUMP_IF_FALSE,         OFS     ) /*   8 */ \
  OPCODE(POP_JUMP_IF_FALSE,     OFS     ) /*   9 */ \
  OPCODE(JUMP_IF_NOT_TAG,       U8_OFS  ) /*  10 */ \
  OPCODE(JUMP_IF_EQ,            OFS     ) /*  11 */ \
  OPCODE(JUMP_IF_NE,            OFS     ) /*  12 */ \
  OPCODE(JUMP_IF_LT,            OFS     ) /*  13 */ \
  OPCODE(JUMP_IF_GT,            OFS     ) /*  14 */ \
  OPCODE(JUMP_IF_LE,            OFS     ) /*  15 */ \
  OPCODE(JUMP_IF_GE,            OFS     ) /*  16 */ \
  OPCODE(RANGE_CHECK,           OFS_OFS ) /*  17 */ \
  OPCODE(PRIM_CALL_1,           PRIM    ) /*  18 */ \
  OPCODE(PRIM_CALL_2,           PRIM    ) /*  19 */ \
  OPCODE(PRIM_CALL_3,           PRIM    ) /*  20 */ \
  OPCODE(PRIM_CALL_4,           PRIM    ) /*  21 */ \
  OPCODE(PRIM_CALL_5,           PRIM    ) /*  22 */ \
  OPCODE(PRIM_CALL_N,           U8_PRIM ) /*  23 */ \
  OPCODE(MAKE_BLOCK,            U32     ) /*  24 */ \
  OPCODE(MAKE_BLOCK_1,          U8      ) /*  25 */ \
  OPCODE(MAKE_BLOCK_2,          U8      ) /*  26 */ \
  OPCODE(MAKE_BLOCK_3,          U8      ) /*  27 */ \
  OPCODE(MAKE_BLOCK_4,          U8      ) /*  28 */ \
  OPCODE(TAG_OF,                NONE    ) /*  29 */ \
  OPCODE(GET_LOCAL,             U8      ) /*  30 */ \
  OPCODE(GET_LOCAL_0,           NONE    ) /*  31 */ \
  OPCODE(GET_LOCAL_1,           NONE    ) /*  32 */ \
  OPCODE(GET_LOCAL_2,           NONE    ) /*  33 */ \
  OPCODE(GET_LOCAL_3,           NONE    ) /*  34 */ \
  OPCODE(GET_LOCAL_4,           NONE    ) /*  35 */ \
  OPCODE(GET_LOCAL_5,           NONE    ) /*  36 */ \
  OPCODE(CONST_ATOM,            U8      ) /*  37 */ \
  OPCODE(CONST_ATOM_0,          NONE    ) /*  38 */ \
  OPCODE(CONST_ATOM_1,          NONE    ) /*  39 */ \
  OPCODE(CONST_ATOM_2,          NONE    ) /*  40 */ \
  OPCODE(CONST_ATOM_3,          NONE    ) /*  41 */ \
  OPCODE(CONST_ATOM_4,          NONE    ) /*  42 */ \
  OPCODE(CONST_ATOM_5,          NONE    ) /*  43 */ \
  OPCODE(CONST_ATOM_6,          NONE    ) /*  44 */ \
  OPCODE(CONST_ATOM_7,          NONE    ) /*  45 */ \
  OPCODE(CONST_ATOM_8,          NONE    ) /*  46 */ \
  OPCODE(CONST_ATOM_9,          NONE    ) /*  47 */ \
  OPCODE(GET_FIELD,             U8      ) /*  48 */ \
  OPCODE(GET_FIELD_0,           NONE    ) /*  49 */ \
  OPCODE(GET_FIELD_1,           NONE    ) /*  50 */ \
  OPCODE(GET_FIELD_2,           NONE    ) /*  51 */ \
  OPCODE(GET_FIELD_3,           NONE    ) /*  52 */ \
  OPCODE(SET_FIELD,             U8      ) /*  53 */ \
  OPCODE(SET_FIELD_0,           NONE    ) /*  54 */ \
  OPCODE(SET_FIELD_1,           NONE    ) /*  55 */ \
  OPCODE(SET_FIELD_2,           NONE    ) /*  56 */ \
  OPCODE(SET_FIELD_3,           NONE    ) /*  57 */ \
  OPCODE(HALT,                  NONE    ) /*  58 */ \
  OPCODE(POLL,                  NONE    ) /*  59 */ \
  OPCODE(CALL,                  NONE    ) /*  60 */ \
  OPCODE(RETURN,                NONE    ) /*  61 */ \
  OPCODE(TAIL_CALL,             NONE    ) /*  62 */ \
  OPCODE(TAKE_ARG,              NONE    ) /*  63 */ \
  OPCODE(BIND_LOCAL,            NONE    ) /*  64 */ \
  OPCODE(BIND_REC_CLOSURE,      OFS     ) /*  65 */ \
  OPCODE(MAKE_DUMMY,            U8      ) /*  66 */ \
  OPCODE(FILL_DUMMY,            NONE    ) /*  67 */ \
  OPCODE(UNBIND_LOCALS,         U8      ) /*  68 */ \
  OPCODE(UNBIND_LOCAL,          NONE    ) /*  69 */ \
  OPCODE(PUSH_HANDLER,          OFS     ) /*  70 */ \
  OPCODE(RAISE,                 NONE    ) /*  71 */ \
  OPCODE(POP_HANDLER,           NONE    ) /*  72 */ \
  OPCODE(PUSH,                  NONE    ) /*  73 */ \
  OPCODE(POP,                   NONE    ) /*  74 */ \
  OPCODE(PUSH_MARK,             NONE    ) /*  75 */ \
  OPCODE(PUSH_CALL_GLOBAL,      U16     ) /*  76 */ \
  OPCODE(PUSH_TAIL_CALL_GLOBAL, U16     ) /*  77 */ \
  OPCODE(NOT,                   NONE    ) /*  78 */ \
  OPCODE(NEG_INT,               NONE    ) /*  79 */ \
  OPCODE(INC_INT,               NONE    ) /*  80 */ \
  OPCODE(DEC_INT,               NONE    ) /*  81 */ \
  OPCODE(ADD_INT,               NONE    ) /*  82 */ \
  OPCODE(SUB_INT,               NONE    ) /*  83 */ \
  OPCODE(MUL_INT,               NONE    ) /*  84 */ \
  OPCODE(DIV_INT,               NONE    ) /*  85 */ \
  OPCODE(MOD_INT,               NONE    ) /*  86 */ \
  OPCODE(AND_INT,               NONE    ) /*  87 */ \
  OPCODE(OR_INT,                NONE    ) /*  88 */ \
  OPCODE(XOR_INT,               NONE    ) /*  89 */ \
  OPCODE(SHL_INT,               NONE    ) /*  90 */ \
  OPCODE(ASR_INT,               NONE    ) /*  91 */ \
  OPCODE(LSR_INT,               NONE    ) /*  92 */ \
  OPCODE(EQ,                    NONE    ) /*  93 */ \
  OPCODE(NE,                    NONE    ) /*  94 */ \
  OPCODE(LT_INT,                NONE    ) /*  95 */ \
  OPCODE(GT_INT,                NONE    ) /*  96 */ \
  OPCODE(LE_INT,                NONE    ) /*  97 */ \
  OPCODE(GE_INT,                NONE    ) /*  98 */ \
  OPCODE(INC_REF,               NONE    ) /*  99 */ \
  OPCODE(DEC_REF,               NONE    ) /* 100 */ \
  OPCODE(FLOAT_OP,              U8      ) /* 101 */ \
  OPCODE(INT_OF_FLOAT,          NONE    ) /* 102 */ \
  OPCODE(EQ_FLOAT,              NONE    ) /* 103 */ \
  OPCODE(NE_FLOAT,              NONE    ) /* 104 */ \
  OPCODE(LT_FLOAT,              NONE    ) /* 105 */ \
  OPCODE(GT_FLOAT,              NONE    ) /* 106 */ \
  OPCODE(LE_FLOAT,              NONE    ) /* 107 */ \
  OPCODE(GE_FLOAT,              NONE    ) /* 108 */ \
  OPCODE(STRING_LENGTH,         NONE    ) /* 109 */ \
  OPCODE(STRING_GET,            NONE    ) /* 110 */ \
  OPCODE(STRING_SET,            NONE    ) /* 111 */ \
  OPCODE(EQ_STRING,             NONE    ) /* 112 */ \
  OPCODE(NE_STRING,             NONE    ) /* 113 */ \
  OPCODE(LT_STRING,             NONE    ) /* 114 */ \
  OPCODE(GT_STRING,             NONE    ) /* 115 */ \
  OPCODE(LE_STRING,             NONE    ) /* 116 */ \
  OPCODE(GE_STRING,             NONE    ) /* 117 */ \
  OPCODE(MAKE_VECTOR,           NONE    ) /* 118 */ \
  OPCODE(VECTOR_LENGTH,         NONE    ) /* 119 */ \
  OPCODE(VECTOR_GET,            NONE    ) /* 120 */ \
  OPCODE(VECTOR_SET,            NONE    ) /* 121 */ \
  OPCODE(BREAKPOINT,            NONE    ) /* 122 */

enum opcode {
#define Vesk_opcode_enum(name, operands) name,
  OPCODES(Vesk_opcode_enum)
#undef Vesk_opcode_enum
  Opcode_count
};

/* Operand kinds, named Opnd_ + the kind of the list. */
enum operand_kind {
  Opnd_NONE, Opnd_U8, Opnd_S16, Opnd_U16, Opnd_PRIM, Opnd_OFS,
  Opnd_OFS_OFS, Opnd_U8_OFS, Opnd_U8_PRIM, Opnd_U32, Opnd_TABLE
};

static_assert(Opcode_count == 123, "the instruction set has 123 opcodes");

/* The operand kind of an opcode (0 .. Opcode_count - 1). */
static inline enum operand_kind opcode_operands(unsigned op)
{
  static const unsigned char kinds[Opcode_count] = {
#define Vesk_opcode_kind(name, operands) Opnd_##operands,
    OPCODES(Vesk_opcode_kind)
#undef Vesk_opcode_kind
  };
  return (enum operand_kind)kinds[op];
}

/* Bytes of the operands of an instruction of this kind, the opcode byte not
 * counted; for TABLE, of a table of `entries` entries. */
static inline unsigned operand_bytes(enum operand_kind kind, unsigned entries = 0)
{
  switch (kind) {
  case Opnd_NONE: return 0;
  case Opnd_U8: return 1;
  case Opnd_S16:
  case Opnd_U16:
  case Opnd_PRIM:
  case Opnd_OFS: return 2;
  case Opnd_U8_OFS:
  case Opnd_U8_PRIM: return 3;
  case Opnd_OFS_OFS:
  case Opnd_U32: return 4;
  case Opnd_TABLE: return 1 + 2 * entries;
  }
  return 0;
}

/* Sub-operations of FLOAT_OP: 0..5. */
#define Float_op_count 6

#endif
