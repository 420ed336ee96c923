external fst : 'a * 'b -> 'a = "%field0";;
external snd : 'a * 'b -> 'b = "%field1";;
