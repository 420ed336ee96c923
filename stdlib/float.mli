(* Floating-point numbers: IEEE doubles. *)

external minus_float : float -> float = "%neg_float";;
        (* -.x *)
external ( +. ) : float -> float -> float = "%add_float";;
external ( -. ) : float -> float -> float = "%sub_float";;
external ( *. ) : float -> float -> float = "%mul_float";;
external ( /. ) : float -> float -> float = "%div_float";;
external ( ** ) : float -> float -> float = "power_float";;
        (* x ** y is x to the power y *)
external float_of_int : int -> float = "%float_of_int";;
external int_of_float : float -> int = "%int_of_float";;
        (* truncates towards zero *)
external sqrt : float -> float = "sqrt_float";;
external exp : float -> float = "exp_float";;
external log : float -> float = "log_float";;
        (* the natural logarithm *)
external sin : float -> float = "sin_float";;
external cos : float -> float = "cos_float";;
external tan : float -> float = "tan_float";;
external asin : float -> float = "asin_float";;
external acos : float -> float = "acos_float";;
external atan : float -> float = "atan_float";;
external atan2 : float -> float -> float = "atan2_float";;
        (* atan2 y x: the angle of the point (x, y) *)
        (* Outside a function's domain the result is a NaN, at a pole an
           infinity; nothing is raised. *)
value abs_float : float -> float;;
        (* the absolute value *)
value string_of_float : float -> string;;
        (* the text of "%.12g", with a "." added when it would read as an
           integer: 3. -0.5 1e+20 *)
external float_of_string : string -> float = "float_of_string";;
        (* the longest prefix that reads as a float, else 0.0; never fails *)
external format_float : string -> float -> string = "format_float";;
        (* the run-time's formatting of one float conversion, such as
           "%8.3f" or "%e" *)
