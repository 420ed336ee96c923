type ('a, 'b, 'c) format;;
value fprintf : io__out_channel -> ('a, io__out_channel, unit) format -> 'a;;
value printf : ('a, io__out_channel, unit) format -> 'a;;
value sprintf : ('a, unit, string) format -> 'a;;
