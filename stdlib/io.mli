(* Buffered input and output channels. Channels are flushed by flush,
   close_out and exit (the standard ones) only; a failed system call raises
   Sys_error. Positions and lengths of the block functions are checked:
   Invalid_argument with the function's name. *)

type in_channel;;
type out_channel;;

value std_in : in_channel;;
value std_out : out_channel;;
value std_err : out_channel;;
        (* the standard input, output and error *)

value print_string : string -> unit;;
value print_char : char -> unit;;
value print_int : int -> unit;;
value print_float : float -> unit;;
        (* as string_of_float writes it *)
value print_endline : string -> unit;;
        (* the string and a newline *)
value print_newline : unit -> unit;;
        (* a newline, then flushes std_out *)
value prerr_string : string -> unit;;
value prerr_char : char -> unit;;
value prerr_int : int -> unit;;
value prerr_float : float -> unit;;
value prerr_endline : string -> unit;;
        (* the string and a newline, then flushes std_err *)
value prerr_newline : unit -> unit;;
        (* a newline, then flushes std_err *)

value open_out : string -> out_channel;;
        (* creates or empties the file, for writing *)
value open_out_bin : string -> out_channel;;
value open_out_gen : sys__open_flag list -> int -> string -> out_channel;;
        (* open_out_gen flags permissions name *)
external open_descriptor_out : int -> out_channel = "open_descriptor";;
        (* a channel writing to an open descriptor *)
value output_string : out_channel -> string -> unit;;
external output_char : out_channel -> char -> unit = "output_char";;
external output_byte : out_channel -> int -> unit = "output_char";;
        (* the low 8 bits of the integer *)
external output_binary_int : out_channel -> int -> unit = "output_int";;
        (* four bytes, the most significant first *)
external output : out_channel -> string -> int -> int -> unit = "output";;
        (* output ch s start len writes len bytes of s from start *)
external output_value : out_channel -> 'a -> unit = "extern_val";;
        (* the value marshalled, for input_value; Invalid_argument on a
           functional value *)
external flush : out_channel -> unit = "flush";;
        (* sends the buffered bytes *)
external seek_out : out_channel -> int -> unit = "seek_out";;
external pos_out : out_channel -> int = "pos_out";;
external out_channel_length : out_channel -> int = "channel_size";;
        (* the file's size, the bytes still buffered left out *)
external close_out : out_channel -> unit = "close_out";;
        (* flushes, then closes *)

value open_in : string -> in_channel;;
        (* opens the file for reading *)
value open_in_bin : string -> in_channel;;
value open_in_gen : sys__open_flag list -> int -> string -> in_channel;;
        (* open_in_gen flags permissions name *)
external open_descriptor_in : int -> in_channel = "open_descriptor";;
        (* a channel reading from an open descriptor *)
external input_char : in_channel -> char = "input_char";;
        (* the next byte; End_of_file *)
external input_byte : in_channel -> int = "input_char";;
        (* the next byte as an integer; End_of_file *)
external input_binary_int : in_channel -> int = "input_int";;
        (* the next four bytes, the most significant first; End_of_file *)
external input_scan_line : in_channel -> int = "input_scan_line";;
        (* looks ahead in the channel's buffer, reading more as needed, and
           consumes nothing: n > 0, a line of n bytes with its newline is
           there; n < 0, -n bytes without a newline fill what can be buffered
           (a line longer than that, or a last line without its newline); 0,
           the end of the file *)
value input_line : in_channel -> string;;
        (* the next line, without its newline; a last line without a newline
           is still a line; End_of_file when nothing is left *)
external input : in_channel -> string -> int -> int -> int = "input";;
        (* input ch s start len reads at most len bytes into s from start
           and returns how many; 0 only at the end of the file *)
value really_input : in_channel -> string -> int -> int -> unit;;
        (* reads exactly len bytes; End_of_file when the file ends first *)
external input_value : in_channel -> 'a = "intern_val";;
        (* a value written by output_value; its type is not checked;
           Failure when the bytes are not a marshalled value *)
external seek_in : in_channel -> int -> unit = "seek_in";;
external pos_in : in_channel -> int = "pos_in";;
external in_channel_length : in_channel -> int = "channel_size";;
external close_in : in_channel -> unit = "close_in";;

value read_line : unit -> string;;
        (* flushes std_out, then reads a line from std_in *)
value read_int : unit -> int;;
        (* read_line, then int_of_string *)
value read_float : unit -> float;;
        (* read_line, then float_of_string *)

value exit : int -> 'a;;
        (* flushes std_out and std_err, then ends the program with the
           status *)
