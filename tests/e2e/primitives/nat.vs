; The natural-number primitives on nats of 32-bit digits, low digit first,
; printed in hexadecimal digit by digit. Carries: 1 is a carry for
; additions, and means no borrow for subtractions. The digits are printed
; exactly (hexdigit cuts each into halves with the primitives themselves),
; since a digit handed over as an integer loses its top bit.
.globals 200
.global 87 65535
.global 22 "num_digits_nat: (5 0 0) %d, "
.global 23 "(0 0) %d, "
.global 24 "length 0: %d, "
.global 25 "(0 7 0) %d\n"
.global 26 "num_leading_zero_bits_in_digit: %d "
.global 27 "%d "
.global 28 "%d "
.global 29 "%d "
.global 30 "%d "
.global 31 "%d\n"
.global 32 "is_digit_int: %d "
.global 33 "%d "
.global 34 "%d "
.global 35 "%d "
.global 36 "%d "
.global 37 "%d\n"
.global 38 "is_digit_zero: %d "
.global 39 "%d "
.global 40 "%d "
.global 41 "%d "
.global 42 "%d "
.global 43 "%d\n"
.global 44 "is_digit_normalized: %d "
.global 45 "%d "
.global 46 "%d "
.global 47 "%d "
.global 48 "%d "
.global 49 "%d\n"
.global 50 "is_digit_odd: %d "
.global 51 "%d "
.global 52 "%d "
.global 53 "%d "
.global 54 "%d "
.global 55 "%d\n"
.global 56 "nth_digit_nat of ffffffff: %d\n"
.global 57 "compare_digits_nat: 2 3 %d, "
.global 58 "3 2 %d, "
.global 59 "3 3 %d\n"
.global 60 "incr_nat 1 (ffffffff ffffffff): %d,"
.global 61 "incr_nat 1 (ffffffff 5): %d,"
.global 62 "incr_nat 0 (ffffffff 5): %d,"
.global 63 "decr_nat 0 (0 1): %d,"
.global 64 "decr_nat 0 (0 0): %d,"
.global 65 "decr_nat 1 (0 0): %d,"
.global 66 "add_nat (ffffffff 5) (1) 0: %d,"
.global 67 ", (ffffffff ffffffff) (1) 0: %d,"
.global 68 "sub_nat (5) (7) 1: %d,"
.global 69 ", (9) (7) 0: %d,"
.global 70 "mult_digit_nat (0 0) += (ffffffff) * ffffffff: %d,"
.global 71 "mult_nat (0 0 0) += (5 1) * (3): %d,"
.global 72 "compare_nat (7) (9): %d"
.global 73 ", (9) (5 7): %d"
.global 74 ", (5) (5): %d"
.global 75 "a nat of 300 digits: num_digits_nat %d\n"
.global 76 "%04x"
.global 77 " "
.global 130 "blit_nat one to the right:"
.global 131 ", back to the left:"
.global 132 ", set_to_zero_nat 1 2:"
.global 133 "\n"
.global 134 1073741823
.global 135 "digits:"
.global 136 ""
.global 137 "complement_nat (0 5):"
.global 138 "shift_left_nat (ffffffff 1) 4, out:"
.global 139 ", by 0:"
.global 140 ", shift_right_nat (13 3) 4, out:"
.global 141 "div_digit_nat (5 3) by 7, quotient and remainder:"
.global 142 "div_nat (0 0 1 0) by (1 2): remainder, quotient:"
.global 143 "f0f and, or, xor ff:"
; 19: stdout, 20: print, 21: show, 80 .. 85: nats, 86: scratch nat,
; 90: hexnat, 91: hexdigit

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE hexnat
    GLOBAL_SET 90
    MAKE_CLOSURE hexdigit
    GLOBAL_SET 91
    CONST_INT 3
    PRIM create_nat
    GLOBAL_SET 86

    CONST_INT 5
    PRIM create_nat
    GLOBAL_SET 80

    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 80
    PRIM set_digit_nat

    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 80
    PRIM set_digit_nat

    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 80
    PRIM set_digit_nat

    CONST_INT 4
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 80
    PRIM set_digit_nat

    CONST_INT 5
    PUSH
    CONST_INT 4
    PUSH
    GLOBAL_GET 80
    PRIM set_digit_nat

    CONST_INT 3
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 80
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 80
    PRIM blit_nat

    PUSH_MARK
    GLOBAL_GET 130
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 5
    PUSH
    GLOBAL_GET 80
    PUSH_CALL_GLOBAL 90

    CONST_INT 3
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 80
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 80
    PRIM blit_nat

    PUSH_MARK
    GLOBAL_GET 131
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 5
    PUSH
    GLOBAL_GET 80
    PUSH_CALL_GLOBAL 90

    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 80
    PRIM set_to_zero_nat

    PUSH_MARK
    GLOBAL_GET 132
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 5
    PUSH
    GLOBAL_GET 80
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 3
    PRIM create_nat
    GLOBAL_SET 81

    CONST_INT 5
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM num_digits_nat
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM num_digits_nat
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM num_digits_nat
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    CONST_INT 3
    PRIM create_nat
    GLOBAL_SET 81

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    CONST_INT 7
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM num_digits_nat
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    CONST_INT 6
    PRIM create_nat
    GLOBAL_SET 81

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    CONST_INT -1
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    CONST_INT 5
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    CONST_INT 4
    PUSH
    CONST_INT 4
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    GLOBAL_GET 134
    PUSH
    CONST_INT 5
    PUSH
    GLOBAL_GET 81
    PRIM set_digit_nat

    CONST_INT 31
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM shift_left_nat

    PUSH_MARK
    GLOBAL_GET 135
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 6
    PUSH
    GLOBAL_GET 81
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM num_leading_zero_bits_in_digit
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM num_leading_zero_bits_in_digit
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM num_leading_zero_bits_in_digit
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PRIM num_leading_zero_bits_in_digit
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 4
    PUSH
    GLOBAL_GET 81
    PRIM num_leading_zero_bits_in_digit
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 5
    PUSH
    GLOBAL_GET 81
    PRIM num_leading_zero_bits_in_digit
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_int
    TAG_OF
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_int
    TAG_OF
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_int
    TAG_OF
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_int
    TAG_OF
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 4
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_int
    TAG_OF
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 5
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_int
    TAG_OF
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_zero
    TAG_OF
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_zero
    TAG_OF
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_zero
    TAG_OF
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_zero
    TAG_OF
    PUSH
    GLOBAL_GET 41
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 4
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_zero
    TAG_OF
    PUSH
    GLOBAL_GET 42
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 5
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_zero
    TAG_OF
    PUSH
    GLOBAL_GET 43
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_normalized
    TAG_OF
    PUSH
    GLOBAL_GET 44
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_normalized
    TAG_OF
    PUSH
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_normalized
    TAG_OF
    PUSH
    GLOBAL_GET 46
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_normalized
    TAG_OF
    PUSH
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 4
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_normalized
    TAG_OF
    PUSH
    GLOBAL_GET 48
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 5
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_normalized
    TAG_OF
    PUSH
    GLOBAL_GET 49
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_odd
    TAG_OF
    PUSH
    GLOBAL_GET 50
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_odd
    TAG_OF
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_odd
    TAG_OF
    PUSH
    GLOBAL_GET 52
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_odd
    TAG_OF
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 4
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_odd
    TAG_OF
    PUSH
    GLOBAL_GET 54
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 5
    PUSH
    GLOBAL_GET 81
    PRIM is_digit_odd
    TAG_OF
    PUSH
    GLOBAL_GET 55
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM nth_digit_nat
    PUSH
    GLOBAL_GET 56
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM compare_digits_nat
    PUSH
    GLOBAL_GET 57
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PRIM compare_digits_nat
    PUSH
    GLOBAL_GET 58
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 81
    PRIM compare_digits_nat
    PUSH
    GLOBAL_GET 59
    PUSH_CALL_GLOBAL 21

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT -1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT -1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM incr_nat
    PUSH
    GLOBAL_GET 60
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT -1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 5
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM incr_nat
    PUSH
    GLOBAL_GET 61
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT -1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 5
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM incr_nat
    PUSH
    GLOBAL_GET 62
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM decr_nat
    PUSH
    GLOBAL_GET 63
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM decr_nat
    PUSH
    GLOBAL_GET 64
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM decr_nat
    PUSH
    GLOBAL_GET 65
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT -1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 5
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 83

    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM add_nat
    PUSH
    GLOBAL_GET 66
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT -1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT -1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM add_nat
    PUSH
    GLOBAL_GET 67
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 5
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 83

    CONST_INT 7
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM sub_nat
    PUSH
    GLOBAL_GET 68
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 9
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 83

    CONST_INT 7
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM sub_nat
    PUSH
    GLOBAL_GET 69
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 83

    CONST_INT -1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM mult_digit_nat
    PUSH
    GLOBAL_GET 70
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 3
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 3
    PRIM create_nat
    GLOBAL_SET 83

    CONST_INT 5
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 3
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM mult_nat
    PUSH
    GLOBAL_GET 71
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 136
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 5
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM complement_nat

    PUSH_MARK
    GLOBAL_GET 137
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 3
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT -1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 7
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 4
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM shift_left_nat

    PUSH_MARK
    GLOBAL_GET 138
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    CONST_INT 3
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT -1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 7
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM shift_left_nat

    PUSH_MARK
    GLOBAL_GET 139
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    CONST_INT 3
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 19
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 3
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 7
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 4
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM shift_right_nat

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 5
    PRIM create_nat
    GLOBAL_SET 84

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 84
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 84
    PRIM set_digit_nat

    CONST_INT 5
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 84
    PRIM set_digit_nat

    CONST_INT 3
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 84
    PRIM set_digit_nat

    CONST_INT 7
    PUSH
    CONST_INT 4
    PUSH
    GLOBAL_GET 84
    PRIM set_digit_nat

    CONST_INT 4
    PUSH
    GLOBAL_GET 84
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 84
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 84
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 84
    PRIM div_digit_nat

    PUSH_MARK
    GLOBAL_GET 141
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 84
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 4
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 1
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 0
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 83

    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 4
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM div_nat

    PUSH_MARK
    GLOBAL_GET 142
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 4
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 4
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 3855
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 3855
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 3855
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 255
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM land_digit_nat

    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM lor_digit_nat

    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 82
    PRIM lxor_digit_nat

    PUSH_MARK
    GLOBAL_GET 143
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 82

    CONST_INT 5
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 7
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM set_digit_nat

    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 83

    CONST_INT 9
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PRIM set_digit_nat

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 82
    PRIM compare_nat
    PUSH
    GLOBAL_GET 72
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 83
    PRIM compare_nat
    PUSH
    GLOBAL_GET 73
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM compare_nat
    PUSH
    GLOBAL_GET 74
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 20

    CONST_INT 300
    PRIM create_nat
    GLOBAL_SET 85
    CONST_INT 300
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 85
    PRIM set_to_zero_nat
    CONST_INT 1
    PUSH
    CONST_INT 299
    PUSH
    GLOBAL_GET 85
    PRIM set_digit_nat
    CONST_ATOM_0
    PRIM gc_full_major

    PUSH_MARK
    CONST_INT 300
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 85
    PRIM num_digits_nat
    PUSH
    GLOBAL_GET 75
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 19
    PRIM flush
    HALT

print:                   ; 0: s
    GET_LOCAL_0
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM output
    RETURN

show:                    ; 0: format
    TAKE_ARG             ; 0: n, 1: format
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PRIM format_int
    PUSH_TAIL_CALL_GLOBAL 20

; hexnat n len i: prints digits i .. len-1 of n, each after a space.
hexnat:                  ; 0: n
    TAKE_ARG
    TAKE_ARG             ; 0: i, 1: len, 2: n
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ hexnat_done
    PUSH_MARK
    GLOBAL_GET 77
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 91
    GET_LOCAL_0
    INC_INT
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    PUSH_TAIL_CALL_GLOBAL 90
hexnat_done:
    RETURN

; hexdigit i n: prints digit i of n as 8 hexadecimal digits. The scratch
; nat t gets the digit twice; shifting t's first digit right by 16 leaves
; the upper half, and the lower half is the second digit and 0xFFFF.
hexdigit:                ; 0: i
    TAKE_ARG             ; 0: n, 1: i
    CONST_INT 1
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    PRIM blit_nat        ; t0 <- the digit
    CONST_INT 1
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 86
    PRIM blit_nat        ; t1 <- the digit
    CONST_INT 16
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 86
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    PRIM shift_right_nat ; t0 <- the upper half
    GLOBAL_GET 87
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 86
    PRIM set_digit_nat   ; t2 <- 0xFFFF
    CONST_INT 2
    PUSH
    GLOBAL_GET 86
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 86
    PRIM land_digit_nat  ; t1 <- the lower half
    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    PRIM nth_digit_nat
    PUSH
    GLOBAL_GET 76
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 86
    PRIM nth_digit_nat
    PUSH
    GLOBAL_GET 76
    PUSH_CALL_GLOBAL 21
    RETURN
