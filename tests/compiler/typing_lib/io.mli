type in_channel;;
type out_channel;;
value std_out : out_channel;;
value print_string : string -> unit;;
value print_int : int -> unit;;
value print_newline : unit -> unit;;
value exit : int -> 'a;;
