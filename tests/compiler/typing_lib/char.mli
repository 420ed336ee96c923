external int_of_char : char -> int = "%identity";;
