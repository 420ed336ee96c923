type ('a, 'b, 'c) format;;
value printf : ('a, out_channel, unit) format -> 'a;;
value sprintf : ('a, unit, string) format -> 'a;;
