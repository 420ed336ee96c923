value fst : 'a * 'b -> 'a and snd : 'a * 'b -> 'b;;
